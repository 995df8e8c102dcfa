#include "engine/ui/button.h"

namespace engine {

void Button::Press() {
  if (IsInteractable()) onClick_.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

}  // namespace engine
