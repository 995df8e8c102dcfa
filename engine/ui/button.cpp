/*
 * Routes both a pointer click and a call from code through one interactable check before the click
 * event runs.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Press() {
  if (IsInteractable()) onClick_.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

}  // namespace engine

namespace engine {

void Button::Reflect(::engine::TypeBuilder<Button>& type) {
  type.Base<Selectable>().Field("onClick", &Button::onClick_).Operation("Press", &Button::Press);
}

}  // namespace engine
