#pragma once

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Game::UI {

// The offer of the next weapon at a weapons checkpoint, at the end of a level: take it now for
// a rewarded ad, or continue. Taken, the weapon opens and is received once the ad has paid; passed
// over, it opens at the end of the win screen. Closing this screen, after the ad when one plays,
// finishes the level.
class WeaponRreceivingScreen : public engine::Component {
  ENGINE_TYPE(WeaponRreceivingScreen);

  static constexpr float kBlockDuration = 0.2f;
  // The continue button waits so the offer is seen first.
  static constexpr float kContinueDelay = 1.5f;
  static constexpr float kHideDuration = 0.2f;
  static constexpr float kDestroyDelay = 0.3f;

  // Offers the next weapon to unlock; the argument is the checkpoint's and is not needed.
  void Show(BaseCore::WeaponType typeWeapon);
  void ReceiveButtonClick();
  void ContinueButtonClick();
  void Hide();

  BaseCore::WeaponType TypeWeapon() const { return _typeWeapon; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DOKill();
  // The blocks in turn, then the continue button once the offer has been seen for a while.
  void ScaleInBlocks(size_t next);
  // The weapon an ad paid for: open, received and selected, saved at once.
  static void TakeOfferedWeapon(BaseCore::WeaponType offered);

  engine::Ref<engine::FadeGroup> _root;
  engine::Ref<engine::FadeGroup> _background;
  engine::Ref<engine::RectTransform> _rectTransformTitle;
  engine::Ref<engine::RectTransform> _rectTransformImageWeaponPanel;
  engine::Ref<engine::RectTransform> _rectTransformButtonsPanel;
  engine::Ref<engine::RectTransform> _rectTransformProgressPanel;
  engine::Ref<engine::RectTransform> _rectTransformButtonContinue;
  engine::Ref<engine::Text> _textTitle;
  bool _isShow = false;
  bool _isButtonClick = false;
  BaseCore::WeaponType _typeWeapon = BaseCore::WeaponType::End;
};
ENGINE_REGISTER(WeaponRreceivingScreen)

}  // namespace Game::UI
