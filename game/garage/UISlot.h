#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"

namespace Game::Garage {

// One cell of a step bar: shown for each step of the level, lit for each step bought.
class UISlot : public engine::Component {
  ENGINE_TYPE(UISlot);

  void SetActive(bool value) { gameObject().SetActive(value); }
  void SwitchActive(bool value) {
    if (_image) _image->SetColor(value ? _colorActive : _colorInactive);
  }

 private:
  engine::Ref<engine::Image> _image;
  engine::Color _colorInactive{0.3f, 0.3f, 0.3f, 1.0f};
  engine::Color _colorActive{1.0f, 0.8f, 0.2f, 1.0f};
};
ENGINE_REGISTER(UISlot)

}  // namespace Game::Garage
