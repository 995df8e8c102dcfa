#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"

namespace Game::UI {

// The full-screen cover of level changes. The application starts behind it closed; a level
// change closes it and, with pingpong, opens it again after a delay of real time, so slow
// motion never holds the player behind it.
class Curtain : public engine::Component {
  ENGINE_TYPE(Curtain);

  // Closes the curtain, from fully closed at once on the first load; with pingpong it opens
  // again `delay` seconds of real time after it has closed.
  void Show(bool pingpong, float delay, bool isFirstLoad);
  // Opens the curtain and switches it off once open.
  void Hide();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void KillTweens();

  engine::Ref<engine::FadeGroup> _canvasGroup;
  float _durationShow = 0.45f;
  float _durationHide = 1.0f;
};
ENGINE_REGISTER(Curtain)

}  // namespace Game::UI
