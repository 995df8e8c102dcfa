/*
 * Recognises swipes from the raw input state, using pointer events only as triggers. A press
 * records its start position, each drag measures the distance from there, and crossing the dead
 * zone fires one direction event and disarms the detector until the next press.
 */
#include "game/ui/SwipePanel.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/platform/input.h"

namespace Game::UI {

void SwipePanel::Start() {
  _isMobile = scene().GetSystem<engine::Input>().isMobilePlatform();
}

void SwipePanel::OnPointerDown(const engine::PointerEventData&) {
  const engine::Input& input = scene().GetSystem<engine::Input>();
  if (_isMobile) {
    // Only a first touch that has just begun arms the swipe, so a second finger can't move its
    // origin.
    if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began) {
      _isSwiping = true;
      _tapPosition = input.GetTouch(0).position;
    }
    return;
  }
  if (input.GetMouseButtonDown()) {
    _isSwiping = true;
    _tapPosition = input.mousePosition();
  } else if (input.GetMouseButtonUp()) {
    ResetSwipe();
  }
}

void SwipePanel::CheckSwipe() {
  _swipeDelta = glm::vec2(0.0f);
  if (!_isSwiping) return;
  const engine::Input& input = scene().GetSystem<engine::Input>();
  if (!_isMobile && input.GetMouseButton())
    _swipeDelta = input.mousePosition() - _tapPosition;
  else if (input.touchCount() > 0)
    _swipeDelta = input.GetTouch(0).position - _tapPosition;
  // The length must exceed the dead zone; exactly 80 doesn't fire by default.
  if (glm::length(_swipeDelta) <= _deadZone) return;

  // A drag of (90, 40) is about 98 long and mostly horizontal, so it fires right. An exact
  // diagonal such as (60, 60) counts as vertical and fires up.
  const bool horizontal = std::abs(_swipeDelta.x) > std::abs(_swipeDelta.y);
  engine::BoundEvent& swipe = horizontal ? (_swipeDelta.x > 0.0f ? OnSwipeRight : OnSwipeLeft)
                                         : (_swipeDelta.y > 0.0f ? OnSwipeUp : OnSwipeDown);
  swipe.Invoke();
  ResetSwipe();
}

void SwipePanel::ResetSwipe() {
  _isSwiping = false;
  _tapPosition = glm::vec2(0.0f);
  _swipeDelta = glm::vec2(0.0f);
}

}  // namespace Game::UI

namespace Game::UI {

void SwipePanel::Reflect(::engine::TypeBuilder<SwipePanel>& type) {
  type.Field("_deadZone", &SwipePanel::_deadZone)
      .Field("OnSwipeLeft", &SwipePanel::OnSwipeLeft)
      .Field("OnSwipeRight", &SwipePanel::OnSwipeRight)
      .Field("OnSwipeUp", &SwipePanel::OnSwipeUp)
      .Field("OnSwipeDown", &SwipePanel::OnSwipeDown);
}

}  // namespace Game::UI
