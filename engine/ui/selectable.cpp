/*
 * Derives a control's look on request from its settings and two pointer flags. The pointer
 * handlers only record flags; state() weighs them against IsInteractable(), and tint() maps the
 * result to a colour. Neither result is stored, so a changed setting shows at the next read.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/fade_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && ResolveFadeGroups(gameObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* graphic = targetGraphic_.Get()) return graphic;
  return GetComponent<Graphic>();
}

void Selectable::SetColors(Color normal, Color highlighted, Color pressed, Color disabled) {
  normalColor_ = normal;
  highlightedColor_ = highlighted;
  pressedColor_ = pressed;
  disabledColor_ = disabled;
}

SelectionState Selectable::state() const {
  // Tested first, so a control switched off while held shows as disabled, not pressed. Pressed
  // needs both flags: with the pointer held but outside, the state is Normal.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::tint() const {
  // White leaves the colour it is multiplied with unchanged.
  if (transition_ == SelectableTransition::None) return Color::White();
  switch (state()) {
    case SelectionState::Highlighted:
      return highlightedColor_;
    case SelectionState::Pressed:
      return pressedColor_;
    case SelectionState::Disabled:
      return disabledColor_;
    case SelectionState::Normal:
      break;
  }
  return normalColor_;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  // Only the press depends on being interactable. Release, enter and exit are always recorded, so
  // a control switched off in mid-press still drops its flag on release.
  if (IsInteractable()) pointerDown_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  pointerInside_ = true;
}

void Selectable::OnPointerExit(const PointerEventData&) {
  pointerInside_ = false;
}

void Selectable::OnDisable() {
  // Clears both flags so that an earlier press or hover does not show when the control is enabled
  // again.
  pointerDown_ = false;
  pointerInside_ = false;
}

}  // namespace engine

namespace engine {

void Selectable::Reflect(::engine::TypeBuilder<Selectable>& type) {
  type.Field("interactable", &Selectable::interactable_)
      .Field("transition", &Selectable::transition_)
      .Field("targetGraphic", &Selectable::targetGraphic_)
      .Field("normalColor", &Selectable::normalColor_)
      .Field("highlightedColor", &Selectable::highlightedColor_)
      .Field("pressedColor", &Selectable::pressedColor_)
      .Field("disabledColor", &Selectable::disabledColor_)
      .Operation("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace engine
