#pragma once

#include "core/Enums.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// Knock-back of an enemy hit from one range class.
struct DistanceParameters {
  ENGINE_TYPE(DistanceParameters);

  DistanceType typeDistance = DistanceType::Short;
  // The distance that bounds the class, world units.
  float value = 0.0f;
  // Percent chance that the hit knocks the enemy down.
  int chance = 0;
  // Of the knock-back force.
  float multiplier = 0.0f;
};

}  // namespace BaseCore
