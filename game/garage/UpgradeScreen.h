#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"

namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Garage {

// The garage's screen over the weapon bench, borrowed by the screen controller. It names the
// weapon on the bench and leads back to the main screen. The parameter slots with their
// purchases, the info and progress panels and the money button come with the garage's shop.
class UpgradeScreen : public engine::Component {
  ENGINE_TYPE(UpgradeScreen) {
    type.Field("_canvasGroup", &UpgradeScreen::_canvasGroup)
        .Field("_textNameWeapon", &UpgradeScreen::_textNameWeapon)
        .Operation("TapToContinueButton", &UpgradeScreen::TapToContinueButton);
  }

  static constexpr float kFadeDuration = 0.3f;

  // Once, at the first show; the shop's coin display and money button fill it in.
  void Initiation() {}
  void SetWeapon(Weapon::WeaponPresets& weapon);
  void Show();
  void Hide();
  // Bound to the continue button: back to the main screen.
  void TapToContinueButton();
  bool IsShow() const { return _isShow; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::FadeGroup> _canvasGroup;
  engine::Ref<engine::Text> _textNameWeapon;
  engine::Ref<Weapon::WeaponPresets> _weapon;
  bool _isShow = false;
};
ENGINE_REGISTER(UpgradeScreen)

}  // namespace Game::Garage
