#pragma once

#include "core/Enums.h"
#include "engine/core/asset.h"
#include "engine/core/reflection.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// How one kind of limb reacts to a hit: how hard it is pushed and how much the push lifts it.
class LimbPreset : public engine::Asset {
  ENGINE_TYPE(LimbPreset);

  LimbType Type = LimbType::Hips;
  float ForcePush = 0.0f;
  // Added to the vertical part of the hit direction before the push.
  float DropTop = 0.0f;

  // A push that is not a positive number is refused.
  void CheckValues(engine::LoadContext& context) const;
};
ENGINE_REGISTER(LimbPreset)

}  // namespace BaseCore
