/*
 * Checks the UI's pointer notifications against the input device before passing them on as bus
 * events. Start records the platform once, and the handlers then read either touch 0 or the mouse.
 * A press always raises its event, while a drag, or a lift on a phone, is dropped when the device
 * state does not agree.
 */
#include "core/TouchPanel.h"

#include "core/Events.h"
#include "core/PointerData.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"

namespace BaseCore {

void TouchPanel::Start() {
  _isMobile = scene().GetSystem<engine::Input>().isMobilePlatform();
}

void TouchPanel::OnPointerDown(const engine::PointerEventData&) {
  const engine::Input& input = scene().GetSystem<engine::Input>();
  if (_isMobile) {
    if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began)
      _tapPosition = input.GetTouch(0).position;
  } else if (input.GetMouseButtonDown()) {
    _tapPosition = input.mousePosition();
  }
  // Without a fresh press the listeners get the last tap again, which keeps aiming anchored.
  Events::DownTouchPanel(_tapPosition);
}

void TouchPanel::OnPointerUp(const engine::PointerEventData&) {
  const engine::Input& input = scene().GetSystem<engine::Input>();
  if (!_isMobile) {
    Events::UpTouchPanel(input.mousePosition());
    return;
  }
  // Touch 0 may be read only after this test.
  if (input.touchCount() == 0) return;
  const engine::Touch& first = input.GetTouch(0);
  if (first.phase == engine::TouchPhase::Ended || first.phase == engine::TouchPhase::Canceled)
    Events::UpTouchPanel(first.position);
}

void TouchPanel::OnDrag(const engine::PointerEventData& data) {
  // Here delta and position do come from the notification; the device only decides whether the
  // step is passed on.
  const PointerData pointerData{data.delta, data.position};
  const engine::Input& input = scene().GetSystem<engine::Input>();
  if (_isMobile) {
    if (input.touchCount() == 0 || input.GetTouch(0).phase != engine::TouchPhase::Moved) return;
  } else if (!input.GetMouseButton()) {
    return;
  }
  Events::DragTouchPanel(pointerData);
}

}  // namespace BaseCore
