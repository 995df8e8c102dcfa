#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/text.h"

namespace Game::UI {

// The menu's caption of the level about to be played: "关卡 3", or "BONUS LEVEL".
class UICurrentLevel : public engine::Component {
  ENGINE_TYPE(UICurrentLevel);

  engine::Ref<engine::Text> text;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerBeginOfLevelCreation(int level);
};
ENGINE_REGISTER(UICurrentLevel)

}  // namespace Game::UI
