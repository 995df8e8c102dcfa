/*
 * Holds an on/off state and shows it through a mark graphic; the setters and OnEnable all end in
 * ShowState, which does nothing while no graphic is set.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  // A listener that sets the same value again ends here, without another Invoke.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* mark = graphic_.Get()) mark->SetEnabled(isOn_);
}

}  // namespace engine

namespace engine {

void Toggle::Reflect(::engine::TypeBuilder<Toggle>& type) {
  type.Base<Selectable>()
      .Field("isOn", &Toggle::isOn_)
      .Field("graphic", &Toggle::graphic_)
      .Operation("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace engine
