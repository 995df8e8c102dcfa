#pragma once

#include "engine/core/color.h"
#include "engine/core/enum_table.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
ENGINE_ENUM(SelectionState, Normal, Highlighted, Pressed, Disabled)

// How a control shows its state: not at all, or by tinting its target graphic.
enum class SelectableTransition { None, ColorTint };
ENGINE_ENUM(SelectableTransition, None, ColorTint)

// The shared part of the controls (buttons, toggles, sliders): whether the control responds,
// and its look under the pointer. A control that does not respond still catches the pointer
// through its graphics, so a disabled button in front of the touch panel swallows the touch.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  ENGINE_TYPE(Selectable);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Interactable itself, enabled and active, and in no fade group that switched interaction off.
  bool IsInteractable() const;

  SelectableTransition transition() const { return transition_; }
  void SetTransition(SelectableTransition transition) { transition_ = transition; }
  // The graphic that shows the state: the authored one, else the graphic on this object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
  Color normalColor() const { return normalColor_; }
  Color highlightedColor() const { return highlightedColor_; }
  Color pressedColor() const { return pressedColor_; }
  Color disabledColor() const { return disabledColor_; }
  void SetColors(Color normal, Color highlighted, Color pressed, Color disabled);

  SelectionState state() const;
  // What the renderer multiplies the target graphic's colour with.
  Color tint() const;
  bool isPointerDown() const { return pointerDown_; }
  bool isPointerInside() const { return pointerInside_; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;

 protected:
  Selectable() = default;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  Ref<Graphic> targetGraphic_;
  Color normalColor_ = Color::White();
  Color highlightedColor_{0.95f, 0.95f, 0.95f, 1.0f};
  Color pressedColor_{0.8f, 0.8f, 0.8f, 1.0f};
  Color disabledColor_{0.8f, 0.8f, 0.8f, 0.5f};
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};
ENGINE_REGISTER(Selectable)

}  // namespace engine
