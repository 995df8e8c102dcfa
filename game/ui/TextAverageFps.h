#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/ui/text.h"

namespace Game::UI {

// Debug text: the frame-rate sampler's average, rewritten every 1.5 s.
class TextAverageFps : public engine::Component {
  ENGINE_TYPE(TextAverageFps);

  static constexpr float kInterval = 1.5f;

 protected:
  void Start() override;

 private:
  engine::Routine Refresh();

  engine::Ref<engine::Text> _text;
};
ENGINE_REGISTER(TextAverageFps)

}  // namespace Game::UI
