#pragma once

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"

namespace Game::Zombie {

// The bones of the zombie's animated skeleton, for the template's own bookkeeping.
struct BoneLinks {
  ENGINE_TYPE(BoneLinks);
  using Bone = engine::Ref<engine::Transform>;
  Bone Hips, Chest, Neck, Head, HeadEnd, LeftUpLeg, LeftLeg, LeftFoot, RightUpLeg, RightLeg,
      RightFoot, LeftArm, LeftForeArm, LeftHand, RightArm, RightForeArm, RightHand;
};

// The bodies of the zombie's ragdoll, for the template's own bookkeeping.
struct RigidbodyLinks {
  ENGINE_TYPE(RigidbodyLinks);
  using Body = engine::Ref<engine::Rigidbody>;
  Body Hips, Chest, Head, LeftUpLeg, LeftLeg, LeftFoot, RightUpLeg, RightLeg, RightFoot, LeftArm,
      LeftForeArm, LeftHand, RightArm, RightForeArm, RightHand;
};

}  // namespace Game::Zombie
