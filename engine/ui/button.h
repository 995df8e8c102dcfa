#pragma once

#include "engine/core/bound_event.h"
#include "engine/ui/selectable.h"

namespace engine {

// A control that runs its click event when pressed and released over it while interactable.
// The event's authored calls run first, then the listeners added in code.
class Button : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE(Button);

  BoundEvent& onClick() { return onClick_; }
  // Clicks the button from code, as a tap would (nothing happens when it is not interactable).
  void Press();

  void OnPointerClick(const PointerEventData& data) override;

 private:
  BoundEvent onClick_;
};
ENGINE_REGISTER(Button)

}  // namespace engine
