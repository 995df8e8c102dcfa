/*
 * Registers the four knock-back fields with the type builder, each under its member name; a new
 * field needs its own entry here.
 */
#include "core/DistanceParameters.h"

namespace BaseCore {

void DistanceParameters::Reflect(::engine::TypeBuilder<DistanceParameters>& type) {
  type.Field("typeDistance", &DistanceParameters::typeDistance)
      .Field("value", &DistanceParameters::value)
      .Field("chance", &DistanceParameters::chance)
      .Field("multiplier", &DistanceParameters::multiplier);
}

}  // namespace BaseCore
