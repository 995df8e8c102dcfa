#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/pointer_events.h"

namespace BaseCore {

// The full-screen panel over the game view. It turns the UI's pointer notifications into the
// bus events that aiming, shooting and the camera listen to (DownTouchPanel, UpTouchPanel,
// DragTouchPanel). The positions come from the device input rather than the notification, so
// on a phone only the first finger counts: a second finger lifting or standing still raises
// nothing. Every movement of the press is a drag, however small: no threshold holds it back.
// Needs a raycast-target graphic on its object to receive the pointer.
class TouchPanel : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler {
  ENGINE_TYPE(TouchPanel) {}

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  // Aiming follows the finger's smallest correction, so the drag begins with the press.
  bool WaitsForDragThreshold() const override { return false; }

 protected:
  void Start() override;

 private:
  bool _isMobile = false;
  glm::vec2 _tapPosition{0.0f};
};
ENGINE_REGISTER(TouchPanel)

}  // namespace BaseCore
