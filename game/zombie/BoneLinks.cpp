/*
 * Registers the bones and ragdoll bodies of the zombie under text names, so the engine's type
 * registry can reach each link. The two structs are registered separately and share no state. A
 * member missing from its chain has no entry here, so a new bone or body needs a line in both the
 * header and this file.
 */
#include "game/zombie/BoneLinks.h"

namespace Game::Zombie {

// The strings are independent of the C++ names: renaming a member does not rename its entry.
void BoneLinks::Reflect(::engine::TypeBuilder<BoneLinks>& type) {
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

}  // namespace Game::Zombie

namespace Game::Zombie {

// Neck and HeadEnd are bones without a body of their own, so this list has 15 entries against 17
// above.
void RigidbodyLinks::Reflect(::engine::TypeBuilder<RigidbodyLinks>& type) {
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

}  // namespace Game::Zombie
