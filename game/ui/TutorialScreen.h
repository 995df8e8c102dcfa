#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"

namespace Game::UI {

// The tutorial hint shown at a tutorial checkpoint, created anew at each show. A checkpoint
// reached under the start screen keeps it back until the level is played, so that it does not
// cover the menu. It fades out at the player's first touch during play.
class TutorialScreen : public engine::Component {
  ENGINE_TYPE(TutorialScreen);

  static constexpr float kShowDuration = 0.15f;
  static constexpr float kHideDuration = 0.45f;
  static constexpr float kDestroyDelay = 0.55f;

  void Show();
  // Only while the level is played and the hint is up.
  void Hide();
  bool IsShow() const { return _isShow; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::FadeGroup> _canvasGroup;
  bool _isShow = false;
  // Shown while the start screen is still up: it fades in once play begins.
  bool _waitsForPlay = false;
};
ENGINE_REGISTER(TutorialScreen)

}  // namespace Game::UI
