#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/ui/fade_group.h"

namespace Game::UI {

// The menu button of the bonus melee level: shown while the catalogue has melee levels; with
// `_isShowAd` the level costs a rewarded ad.
class ButtonLevelMeleeCombat : public engine::Component {
  ENGINE_TYPE(ButtonLevelMeleeCombat);

  static constexpr const char* kAdPlacement = "Button_GetLevelMeleeCombat";
  static constexpr float kFadeOutDuration = 0.2f;
  static constexpr float kHiddenAfter = 0.3f;

  // Once, from the screen controller's set-up.
  void Initiation();
  // Shown exactly when the catalogue has melee levels.
  void UpdateState();
  void ButtonClick();

  bool IsButtonClick() const { return _isButtonClick; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void KillTweens();
  void SetShown(bool shown);
  engine::Routine TurnOffButton();

  engine::Ref<engine::FadeGroup> _canvasGroup;
  bool _isShowAd = false;
  bool _isButtonClick = false;
};
ENGINE_REGISTER(ButtonLevelMeleeCombat)

}  // namespace Game::UI
