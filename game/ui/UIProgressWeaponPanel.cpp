/*
 * Drives the panel that shows how close the next weapon is to opening. Awake scales the three
 * blocks to zero, Show fills in the name and bar and pops the blocks in, and Hide shrinks them
 * again. Show and Hide both begin with DOKill, so a tween left from one does not pull the same
 * block against the other. The caller moves the weapon's progress on before Show, because the bar
 * runs from the previous value to the present one.
 */
#include "game/ui/UIProgressWeaponPanel.h"

#include <algorithm>
#include <string>

#include "core/App.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/weapon/WeaponPresets.h"
#include "helpers/Utils.h"

namespace Game::UI {

void UIProgressWeaponPanel::Awake() {
  ResetPanels();
}

void UIProgressWeaponPanel::OnDestroy() {
  DOKill();
}

void UIProgressWeaponPanel::ResetPanels() {
  for (const engine::Ref<engine::RectTransform>& block :
       {_rectTransformTitle, _rectTransformImageWeaponPanel, _rectTransformProgressPanel})
    if (block) block->transform().SetLocalScale(glm::vec3(0.0f));
}

void UIProgressWeaponPanel::DOKill() {
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  if (_slider) tweens.Kill(*_slider);
  for (const engine::Ref<engine::RectTransform>& block :
       {_rectTransformTitle, _rectTransformImageWeaponPanel, _rectTransformProgressPanel})
    if (block) tweens.Kill(block->transform());
}

void UIProgressWeaponPanel::Show() {
  DOKill();
  const Weapon::WeaponPresets* weapon = BaseCore::App::PlayerState()->WeaponToOpen();
  // With no weapon to open the blocks stay at the scale they have, which is zero after Awake.
  if (!weapon) return;
  if (_textTitle) _textTitle->SetText(weapon->textNameWeapon);
  if (_slider) {
    _slider->SetValue(weapon->GetPreviousOpenProggress());
    const engine::Ref<engine::Slider> slider = _slider;
    const engine::Ref<engine::Text> label = _textSlider;
    // The callback holds its own refs to the slider and label instead of the panel, and tests both
    // on each update.
    auto showPercent = [slider, label] {
      if (!slider || !label) return;
      label->SetText(std::to_string(EngineHelpers::Utils::RoundToInt(slider->value() * 100.0f)) +
                     "%");
    };
    // Writes the label at once, so it does not keep its old text until the tween first updates.
    showPercent();
    // The end value is clamped, so a progress of 1.2 fills the bar to 1.0 and the label ends at
    // 100%.
    engine::ValueTo(*_slider, std::clamp(weapon->GetOpenProggress(), 0.0f, 1.0f), kFillDuration)
        .OnUpdate(showPercent);
  }
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  for (const engine::Ref<engine::RectTransform>& block :
       {_rectTransformTitle, _rectTransformImageWeaponPanel, _rectTransformProgressPanel})
    if (block)
      tweens.Scale(block->transform(), 1.0f, kBlockDuration).SetEase(engine::Ease::OutBack);
}

void UIProgressWeaponPanel::Hide() {
  // Only the tweens are stopped, so blocks still growing shrink from the size they have reached.
  DOKill();
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  for (const engine::Ref<engine::RectTransform>& block :
       {_rectTransformTitle, _rectTransformImageWeaponPanel, _rectTransformProgressPanel})
    if (block) tweens.Scale(block->transform(), 0.0f, kHideDuration);
}

}  // namespace Game::UI

namespace Game::UI {

void UIProgressWeaponPanel::Reflect(::engine::TypeBuilder<UIProgressWeaponPanel>& type) {
  type.Field("_rectTransformTitle", &UIProgressWeaponPanel::_rectTransformTitle)
      .Field("_rectTransformImageWeaponPanel",
             &UIProgressWeaponPanel::_rectTransformImageWeaponPanel)
      .Field("_rectTransformProgressPanel", &UIProgressWeaponPanel::_rectTransformProgressPanel)
      .Field("_textTitle", &UIProgressWeaponPanel::_textTitle)
      .Field("_slider", &UIProgressWeaponPanel::_slider)
      .Field("_textSlider", &UIProgressWeaponPanel::_textSlider);
}

}  // namespace Game::UI
