#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Alive: the ragdoll follows its animated skeleton. Dead: it goes limp.
enum class MarionetteState { Alive, Dead };
ENGINE_ENUM(MarionetteState, Alive, Dead)

// One ragdoll bone: its body, and the animated bone it follows and whose visible pose it
// writes. Its joint is the one on the body's object; its parent is the muscle whose body that
// joint connects to. The weights multiply the marionette's own.
struct MarionetteMuscle {
  ENGINE_TYPE(MarionetteMuscle);
  Ref<Rigidbody> body;
  Ref<Transform> target;
  float pinWeight = 1.0f;
  float muscleWeight = 1.0f;
};
ENGINE_REGISTER(MarionetteMuscle)

// An active ragdoll: a ragdoll of bodies and joints that follows an animated skeleton.
//
// Three skeletons meet here. The animated one (the `target` bones, posed by an Animator) is the
// goal; the physical one (the `body` of each muscle) is simulated; the visible one is the
// animated bones again, which after the animation has run get the blend of the animated and the
// physical pose by `mappingWeight` (0 shows the animation, 1 the physics). The animated pose is
// put back at the start of the next frame's update, so the animation never builds on a blend.
//
// Alive, each physics step: joint drives turn every body toward its animated rotation relative
// to its parent (`muscleWeight`, `muscleSpring`, `muscleDamper`), and pins pull every body
// toward its animated position, carrying its weight as they do (`pinWeight`: 0 free, 1 glued).
// Dead: drives and pins let go and gravity does the rest; the seven values are kept for when
// it comes alive again. `angularLimits` switches the joints' authored limits on or off;
// `internalCollisions` lets the bones of this ragdoll touch one another (jointed pairs never
// do). Every value may be set at any time and acts from the next physics step; weights are
// taken within 0..1, spring and damper within 0..1000, so no value can blow the body up.
//
// A muscle leaves the ragdoll for good when its body or its joint is destroyed or disabled,
// when its joint no longer connects it to its parent, when its parent leaves, or on
// ReleaseMuscle; the rest carry on. A muscle that left is no longer driven and its bone shows
// its body's pose. Ragdoll bodies must not sit under an object that game code moves: the
// physics layer teleports bodies whose parents move.
class Marionette : public Component {
  ENGINE_TYPE(Marionette);

  float mappingWeight() const { return mappingWeight_; }
  void SetMappingWeight(float weight) { mappingWeight_ = weight; }
  float pinWeight() const { return pinWeight_; }
  void SetPinWeight(float weight) { pinWeight_ = weight; }
  float muscleWeight() const { return muscleWeight_; }
  void SetMuscleWeight(float weight) { muscleWeight_ = weight; }
  float muscleSpring() const { return muscleSpring_; }
  void SetMuscleSpring(float spring) { muscleSpring_ = spring; }
  float muscleDamper() const { return muscleDamper_; }
  void SetMuscleDamper(float damper) { muscleDamper_ = damper; }
  bool angularLimits() const { return angularLimits_; }
  void SetAngularLimits(bool on) { angularLimits_ = on; }
  bool internalCollisions() const { return internalCollisions_; }
  void SetInternalCollisions(bool on) { internalCollisions_ = on; }
  MarionetteState state() const { return state_; }
  void SetState(MarionetteState state) { state_ = state; }

  const std::vector<MarionetteMuscle>& muscles() const { return muscles_; }
  // Takes new muscles, with the present poses as their rest pose.
  void SetMuscles(std::vector<MarionetteMuscle> muscles);
  int muscleCount() const { return static_cast<int>(muscles_.size()); }
  // The muscle of a body, or -1.
  int MuscleIndex(const Rigidbody& body) const;
  // Still driven as part of the ragdoll.
  bool InRagdoll(int muscle) const;
  // Takes the muscle and every muscle further out along its chain out of the ragdoll.
  void ReleaseMuscle(int muscle);

  // A blow on one bone: it loses its pin (and its muscle half as much), its neighbours along
  // the chain half of that, theirs a quarter, and all regain it over a second. The force acts
  // at `position` as a force over one physics step, capped to a change of speed a bone survives.
  // `unpin` 10 takes the whole pin.
  void HitMuscle(int muscle, float unpin, glm::vec3 force, glm::vec3 position);
  // How much of its pin the muscle has lost now, 0..1.
  float PinLoss(int muscle) const;

  // Where the muscle's body is asked to be: its animated bone's pose carried to the body.
  glm::vec3 TargetPosition(int muscle) const;
  glm::quat TargetRotation(int muscle) const;
  // The same for the body's centre of mass, which the pin pulls.
  glm::vec3 TargetCenterOfMass(int muscle) const;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Runtime {
    int parent = -1;
    int depth = 0;
    Ref<Joint> joint;
    bool inRagdoll = false;
    bool authoredLimits = true;
    bool appliedLimits = true;
    bool driveOn = false;
    glm::mat4 bodyInBone{1.0f};  // the body's object relative to its bone, from the rest pose
    glm::mat4 boneInBody{1.0f};
    glm::mat4 animatedBone{1.0f};  // the bone's world pose as the animation left it
    glm::quat animatedBoneRotation{1.0f, 0.0f, 0.0f, 0.0f};  // and its rotation
    glm::vec3 targetPosition{0.0f};
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 targetCenter{0.0f};
    glm::vec3 targetVelocity{0.0f};
    bool sampled = false;
    glm::vec3 animatedLocalPosition{0.0f};
    glm::quat animatedLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool mapped = false;
    float pinLoss = 0.0f;
    // The centre of mass the last sample was taken with: a held pose (a body lying under a
    // finished clip) samples the same target again.
    glm::vec3 sampledCenterOfMass{0.0f};
  };

  // A body driven twice, or two bodies following one bone, is an authoring mistake.
  void CheckMuscles(LoadContext& context) const;
  void Build();
  void SampleTargets(float frameTime);
  void MapVisiblePose();
  void RestoreAnimatedPose();
  void CheckMembership();
  void ApplySwitches();
  void Drive();
  void Pin(float step);
  void StopDrives();
  void Leave(int muscle);

  float mappingWeight_ = 1.0f;
  float pinWeight_ = 0.7f;
  float muscleWeight_ = 1.0f;
  float muscleSpring_ = 50.0f;
  float muscleDamper_ = 0.0f;
  bool angularLimits_ = true;
  bool internalCollisions_ = false;
  MarionetteState state_ = MarionetteState::Alive;
  std::vector<MarionetteMuscle> muscles_;

  std::vector<Runtime> runtime_;
  std::vector<int> order_;  // parents before children
  int collisionGroup_ = 0;
  bool appliedInternalCollisions_ = true;
  bool built_ = false;
};
ENGINE_REGISTER(Marionette)

// Sits on every ragdoll bone a marionette drives, so whatever hits a bone finds its muscle.
class MuscleHitReceiver : public Component {
  ENGINE_TYPE(MuscleHitReceiver);

  Marionette* marionette() const { return marionette_.Get(); }
  void SetMarionette(Marionette* marionette) { marionette_ = marionette; }
  // Marionette::HitMuscle on this bone's muscle; nothing once the marionette is gone.
  void Hit(float unpin, glm::vec3 force, glm::vec3 position);

 private:
  Ref<Marionette> marionette_;
};
ENGINE_REGISTER(MuscleHitReceiver)

}  // namespace engine
