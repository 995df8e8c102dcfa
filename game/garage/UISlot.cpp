/*
 * Exposes the cell's image and its two colours to the engine's type registry by name.
 */
#include "game/garage/UISlot.h"

namespace Game::Garage {

void UISlot::Reflect(::engine::TypeBuilder<UISlot>& type) {
  type.Field("_image", &UISlot::_image)
      .Field("_colorInactive", &UISlot::_colorInactive)
      .Field("_colorActive", &UISlot::_colorActive);
}

}  // namespace Game::Garage
