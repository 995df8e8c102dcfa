/*
 * Ties the reflected names to the light's private members; the value lightType() returns goes by
 * "type".
 */
#include "engine/render/light.h"

namespace engine {

void Light::Reflect(::engine::TypeBuilder<Light>& type) {
  type.Field("type", &Light::type_)
      .Field("color", &Light::color_)
      .Field("intensity", &Light::intensity_)
      .Field("range", &Light::range_)
      .Field("spotAngle", &Light::spotAngle_)
      .Field("shadows", &Light::shadows_);
}

}  // namespace engine
