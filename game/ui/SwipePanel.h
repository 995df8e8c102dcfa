#pragma once

#include <glm/glm.hpp>

#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/pointer_events.h"

namespace Game::UI {

// A swipe detector over its element: a drag longer than the dead zone from where the press
// began fires the event of its main direction, once per press. The four events are authored.
class SwipePanel : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler {
  ENGINE_TYPE(SwipePanel);

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData&) override {}
  void OnDrag(const engine::PointerEventData&) override { CheckSwipe(); }
  void CheckSwipe();
  void ResetSwipe();

  bool IsSwiping() const { return _isSwiping; }

  engine::BoundEvent OnSwipeLeft;
  engine::BoundEvent OnSwipeRight;
  engine::BoundEvent OnSwipeUp;
  engine::BoundEvent OnSwipeDown;

 protected:
  void Start() override;

 private:
  glm::vec2 _tapPosition{0.0f};
  glm::vec2 _swipeDelta{0.0f};
  float _deadZone = 80.0f;
  bool _isSwiping = false;
  bool _isMobile = false;
};
ENGINE_REGISTER(SwipePanel)

}  // namespace Game::UI
