/*
 * Exposes the colour and the raycast flag to reflection by name.
 */
#include "engine/ui/graphic.h"

namespace engine {

void Graphic::Reflect(::engine::TypeBuilder<Graphic>& type) {
  type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace engine
