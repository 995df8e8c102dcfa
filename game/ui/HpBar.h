#pragma once

#include "core/Events.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/slider.h"

namespace Game::UI {

// The player's health bar: it fills with the health lost, shows while the player is hurt and
// fades away on full health or when a checkpoint is cleared.
class HpBar : public engine::Component {
  ENGINE_TYPE(HpBar);

  static constexpr float kSliderDuration = 0.2f;
  static constexpr float kShowDuration = 0.1f;
  static constexpr float kHideDuration = 0.3f;

  // Once, with the player's full health.
  void Initiation(int hpFull);
  // Both only change a bar in the other state.
  void Show(float duration);
  void Hide(float duration);

  bool IsShow() const { return _isShow; }
  int HpFull() const { return _hpFull; }

 protected:
  void OnDestroy() override;

 private:
  // Nothing to do on a new level: the player's reset raises its full health.
  void HandlerLevelCreatedComplete(Game::Level&, int) {}
  void HandlerHpChanged(int hp);
  void KillGroupTweens();

  engine::Ref<engine::FadeGroup> _canvasGroup;
  engine::Ref<engine::Slider> _slider;
  int _hpFull = 0;
  bool _isShow = false;
  bool _subscribed = false;
};
ENGINE_REGISTER(HpBar)

}  // namespace Game::UI
