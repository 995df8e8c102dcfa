#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Game::UI {

// The win screen's panel of the next weapon to unlock: its name, its picture and a bar that
// fills from the progress before this win to the progress now.
class UIProgressWeaponPanel : public engine::Component {
  ENGINE_TYPE(UIProgressWeaponPanel);

  static constexpr float kFillDuration = 1.1f;
  static constexpr float kBlockDuration = 0.2f;
  static constexpr float kHideDuration = 0.3f;

  // The caller makes sure a weapon is left to unlock.
  // Where the weapon on offer turns: the weapon showcase draws into it.
  engine::RectTransform* Window() const { return _rectTransformImageWeaponPanel.Get(); }
  void Show();
  void Hide();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ResetPanels();
  void DOKill();

  engine::Ref<engine::RectTransform> _rectTransformTitle;
  engine::Ref<engine::RectTransform> _rectTransformImageWeaponPanel;
  engine::Ref<engine::RectTransform> _rectTransformProgressPanel;
  engine::Ref<engine::Text> _textTitle;
  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::Text> _textSlider;
};
ENGINE_REGISTER(UIProgressWeaponPanel)

}  // namespace Game::UI
