#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/signal.h"

namespace engine {

// An on/off control: a click flips it. Its check-mark graphic is enabled exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE(Toggle);

  bool isOn() const { return isOn_; }
  // Tells the listeners when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* graphic);
  Signal<bool>& onValueChanged() { return onValueChanged_; }

  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void OnEnable() override;

 private:
  void ShowState();

  bool isOn_ = false;
  Ref<Graphic> graphic_;
  Signal<bool> onValueChanged_;
};
ENGINE_REGISTER(Toggle)

}  // namespace engine
