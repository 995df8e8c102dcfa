#pragma once

#include "core/Events.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Game::UI {

// The level's progress bar in the in-level HUD: a filled image that follows the walk along the
// path, with the level's number ("B" on a bonus level).
class ProgressBar : public engine::Component {
  ENGINE_TYPE(ProgressBar);

  static constexpr float kResetDuration = 0.1f;

  // Once, from the screen controller's set-up.
  void Initiation();
  // Empties the bar over a moment.
  void ResetProgress();
  engine::Image* Fill() const { return _scale.Get(); }

 protected:
  void OnDestroy() override;

 private:
  void HandlerLevelCreatedComplete(Game::Level& level, int number);
  void HandlerUpdateProgress(float value);
  void KillFillTween();

  engine::Ref<engine::FadeGroup> _canvasGroup;
  engine::Ref<engine::Text> _textLevel;
  engine::Ref<engine::Image> _scale;
};
ENGINE_REGISTER(ProgressBar)

}  // namespace Game::UI
