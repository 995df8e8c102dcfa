#pragma once

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"

namespace Game::Zombie {

// The bones of the zombie's animated skeleton, for the template's own bookkeeping.
struct BoneLinks {
  ENGINE_TYPE(BoneLinks) {
    type.Field("Hips", &BoneLinks::Hips)
        .Field("Chest", &BoneLinks::Chest)
        .Field("Neck", &BoneLinks::Neck)
        .Field("Head", &BoneLinks::Head)
        .Field("HeadEnd", &BoneLinks::HeadEnd)
        .Field("LeftUpLeg", &BoneLinks::LeftUpLeg)
        .Field("LeftLeg", &BoneLinks::LeftLeg)
        .Field("LeftFoot", &BoneLinks::LeftFoot)
        .Field("RightUpLeg", &BoneLinks::RightUpLeg)
        .Field("RightLeg", &BoneLinks::RightLeg)
        .Field("RightFoot", &BoneLinks::RightFoot)
        .Field("LeftArm", &BoneLinks::LeftArm)
        .Field("LeftForeArm", &BoneLinks::LeftForeArm)
        .Field("LeftHand", &BoneLinks::LeftHand)
        .Field("RightArm", &BoneLinks::RightArm)
        .Field("RightForeArm", &BoneLinks::RightForeArm)
        .Field("RightHand", &BoneLinks::RightHand);
  }
  using Bone = engine::Ref<engine::Transform>;
  Bone Hips, Chest, Neck, Head, HeadEnd, LeftUpLeg, LeftLeg, LeftFoot, RightUpLeg, RightLeg,
      RightFoot, LeftArm, LeftForeArm, LeftHand, RightArm, RightForeArm, RightHand;
};

// The bodies of the zombie's ragdoll, for the template's own bookkeeping.
struct RigidbodyLinks {
  ENGINE_TYPE(RigidbodyLinks) {
    type.Field("Hips", &RigidbodyLinks::Hips)
        .Field("Chest", &RigidbodyLinks::Chest)
        .Field("Head", &RigidbodyLinks::Head)
        .Field("LeftUpLeg", &RigidbodyLinks::LeftUpLeg)
        .Field("LeftLeg", &RigidbodyLinks::LeftLeg)
        .Field("LeftFoot", &RigidbodyLinks::LeftFoot)
        .Field("RightUpLeg", &RigidbodyLinks::RightUpLeg)
        .Field("RightLeg", &RigidbodyLinks::RightLeg)
        .Field("RightFoot", &RigidbodyLinks::RightFoot)
        .Field("LeftArm", &RigidbodyLinks::LeftArm)
        .Field("LeftForeArm", &RigidbodyLinks::LeftForeArm)
        .Field("LeftHand", &RigidbodyLinks::LeftHand)
        .Field("RightArm", &RigidbodyLinks::RightArm)
        .Field("RightForeArm", &RigidbodyLinks::RightForeArm)
        .Field("RightHand", &RigidbodyLinks::RightHand);
  }
  using Body = engine::Ref<engine::Rigidbody>;
  Body Hips, Chest, Head, LeftUpLeg, LeftLeg, LeftFoot, RightUpLeg, RightLeg, RightFoot, LeftArm,
      LeftForeArm, LeftHand, RightArm, RightForeArm, RightHand;
};

}  // namespace Game::Zombie
