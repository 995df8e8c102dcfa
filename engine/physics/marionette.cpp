/*
 * Runs a ragdoll whose bodies chase an animated skeleton, then shows the result on that same
 * skeleton. Build pairs each body with its bone, finds parents through the joints and sorts the
 * muscles so that parents come first. Each frame Update puts the animated pose back, and
 * LateUpdate samples it into targets before writing the blended pose over it; that order keeps the
 * blend out of the targets. Each physics step drops muscles that lost their body, joint or parent,
 * and only then drives joints and pins bodies toward the latest targets. The per-muscle Runtime
 * entries, indexed like the muscle list, carry the state between these passes.
 */
#include "engine/physics/marionette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// A muscle spring of 50 (the usual authored value) is a drive of 500 per unit of inertia: a
// bone settles on its animated rotation in about a tenth of a second.
constexpr float kSpringScale = 10.0f;
constexpr float kMaxSpring = 1000.0f;
constexpr float kMaxDamper = 1000.0f;
// Damping the drive always has, as a share of critical damping, so a damper of 0 still stops
// a limb from ringing; the authored damper adds to it.
constexpr float kBaseDampingRatio = 0.7f;
// Torque a muscle may apply per kilogram of its bone: plenty to follow any animation, too little
// to tear the joints apart when the animation asks for a pose beyond their limits.
constexpr float kMaxTorquePerKilogram = 20.0f;
// The pin at full weight: critically damped at 20 rad/s.
constexpr float kPinSpring = 400.0f;
// Critical damping is twice the root of the spring, 2 * sqrt(400) = 40, so changing the pin spring
// means changing this too.
constexpr float kPinDamper = 40.0f;
// Unpin 10 takes the whole pin; a neighbour loses half of what the bone it touches lost.
constexpr float kUnpinPerAmount = 0.1f;
constexpr float kUnpinFalloff = 0.5f;
// Links walked outward from the bone that was hit. With unpin 10 the losses are 1 for the bone
// itself, 0.5 one link away and 0.25 two links away.
constexpr int kUnpinReach = 2;
// A constant rate, so smaller losses end sooner: a neighbour that lost 0.25 is back after a
// quarter of a second.
constexpr float kPinRecoveryPerSecond = 1.0f;
// Caps that keep a bone in one piece whatever it is asked to do.
constexpr float kMaxHitSpeedChange = 6.0f;
constexpr float kMaxSpeed = 50.0f;
constexpr float kMaxAngularSpeed = 60.0f;
// A target that jumps faster than this was placed, not moved: its speed counts as zero.
constexpr float kMaxTargetSpeed = 20.0f;

// The finite test comes first because clamping lets NaN through. Infinity gives 0 as well, not 1,
// so a broken weight switches its effect off.
float Weight(float value) {
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

float Within(float value, float high) {
  return std::isfinite(value) ? std::clamp(value, 0.0f, high) : 0.0f;
}

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 PositionOf(const glm::mat4& m) {
  return glm::vec3(m[3]);
}

// The columns are divided by their lengths because quat_cast expects a pure rotation, and a scaled
// matrix would give a wrong one. A column of almost no length is left as it is, which avoids a
// division by zero.
glm::quat RotationOf(const glm::mat4& m) {
  glm::mat3 basis(m);
  for (int i = 0; i < 3; ++i) {
    const float length = glm::length(basis[i]);
    if (length > 1e-9f) basis[i] /= length;
  }
  return glm::normalize(glm::quat_cast(basis));
}

// The joint that ties a ragdoll bone to another: a hinge or character joint on its object.
Joint* MuscleJoint(const Rigidbody& body, const std::vector<MarionetteMuscle>& muscles) {
  // Takes the first joint that leads to a body in the muscle list. A bone held only by a fixed
  // joint, or jointed to the world or to a body outside the list, gets no parent: it is pinned but
  // not driven.
  for (const auto& component : body.gameObject().components()) {
    auto* joint = dynamic_cast<Joint*>(component.get());
    if (!joint || joint->kind() == JointKind::Fixed || !joint->connectedBody()) continue;
    for (const MarionetteMuscle& muscle : muscles)
      if (muscle.body.Get() == joint->connectedBody()) return joint;
  }
  return nullptr;
}

// The kind decides the cast, so it must match the joint's real class. Kinds without switchable
// limits report true, and SetLimits leaves them alone.
bool AuthoredLimits(const Joint& joint) {
  if (joint.kind() == JointKind::Character)
    return static_cast<const CharacterJoint&>(joint).useLimits();
  if (joint.kind() == JointKind::Hinge) return static_cast<const HingeJoint&>(joint).useLimits();
  return true;
}

void SetLimits(Joint& joint, bool on) {
  if (joint.kind() == JointKind::Character)
    static_cast<CharacterJoint&>(joint).SetUseLimits(on);
  else if (joint.kind() == JointKind::Hinge)
    static_cast<HingeJoint&>(joint).SetUseLimits(on);
}

// Bit for bit: the same bits in give the same bits out, where nearly equal would not.
template <class V>
bool SameMarionetteBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// Counts from 1 and wraps back to 1 after the largest int. It never returns 0, which ApplySwitches
// uses for bones that may touch one another.
int NextCollisionGroup() {
  static int next = 0;
  next = next == std::numeric_limits<int>::max() ? 1 : next + 1;
  return next;
}

}  // namespace

// ---- Inspection ------------------------------------------------------------------------------

int Marionette::MuscleIndex(const Rigidbody& body) const {
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (muscles_[i].body.Get() == &body) return static_cast<int>(i);
  return -1;
}

// False for an index out of range, including the -1 that MuscleIndex returns, so callers may pass
// that straight in.
bool Marionette::InRagdoll(int muscle) const {
  return muscle >= 0 && muscle < static_cast<int>(runtime_.size()) && runtime_[muscle].inRagdoll;
}

float Marionette::PinLoss(int muscle) const {
  return muscle >= 0 && muscle < static_cast<int>(runtime_.size()) ? runtime_[muscle].pinLoss
                                                                   : 0.0f;
}

// Unlike InRagdoll and PinLoss, the target getters throw std::out_of_range on a bad index: -1
// turns into a huge unsigned value that at() rejects. The same happens before Build has filled the
// runtime entries.
glm::vec3 Marionette::TargetPosition(int muscle) const {
  return runtime_.at(muscle).targetPosition;
}

glm::quat Marionette::TargetRotation(int muscle) const {
  return runtime_.at(muscle).targetRotation;
}

glm::vec3 Marionette::TargetCenterOfMass(int muscle) const {
  return runtime_.at(muscle).targetCenter;
}

// ---- Lifecycle -------------------------------------------------------------------------------

void Marionette::SetMuscles(std::vector<MarionetteMuscle> muscles) {
  // The old drives must stop first, because Build discards the runtime entries that remember which
  // joints were driven.
  StopDrives();
  muscles_ = std::move(muscles);
  Build();
}

void Marionette::Awake() {
  Build();
}

// A joint keeps its last drive until it is given another, so without this it would go on pulling
// toward a stale target. Drives come back with the next FixedUpdate.
void Marionette::OnDisable() {
  StopDrives();
}

void Marionette::OnDestroy() {
  StopDrives();
}

// Compares each muscle with the earlier ones and reports the later of the pair: if muscle 3 reuses
// the body of muscle 1, the failure sits at muscles, 3, body. Unset references do not count as
// equal. The scope names must match the field names given in the Reflect functions.
void Marionette::CheckMuscles(LoadContext& context) const {
  for (size_t i = 0; i < muscles_.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      const bool sameBody = muscles_[i].body && muscles_[i].body == muscles_[j].body;
      const bool sameBone = muscles_[i].target && muscles_[i].target == muscles_[j].target;
      if (!sameBody && !sameBone) continue;
      LoadContext::Scope list(context, "muscles");
      LoadContext::Scope entry(context, std::to_string(i));
      LoadContext::Scope field(context, sameBody ? "body" : "target");
      context.Fail(std::string(sameBody ? "the body" : "the bone") + " of muscle " +
                   std::to_string(j) + " again");
    }
}

// Takes the rest pose: where each body sits relative to its bone, and who its parent is.
void Marionette::Build() {
  runtime_.assign(muscles_.size(), Runtime{});
  for (size_t i = 0; i < muscles_.size(); ++i) {
    const MarionetteMuscle& muscle = muscles_[i];
    Runtime& run = runtime_[i];
    // The entry stays in place with its defaults, outside the ragdoll, so that indices keep
    // matching the muscle list.
    if (!muscle.body || !muscle.target) continue;
    // With bone matrix B and body matrix P this is inverse(B) * P, so B times it gives P back.
    // SampleTargets relies on that: while the bone stays in its rest pose, the target is exactly
    // where the body started.
    run.bodyInBone = glm::inverse(muscle.target->localToWorldMatrix()) *
                     muscle.body->transform().localToWorldMatrix();
    run.boneInBody = glm::inverse(run.bodyInBone);
    if (Joint* joint = MuscleJoint(*muscle.body, muscles_)) {
      run.joint = joint;
      run.parent = MuscleIndex(*joint->connectedBody());
      run.authoredLimits = AuthoredLimits(*joint);
      run.appliedLimits = run.authoredLimits;
    }
    run.inRagdoll = true;
    MuscleHitReceiver* receiver = muscle.body->GetComponent<MuscleHitReceiver>();
    if (!receiver) receiver = &muscle.body->gameObject().AddComponent<MuscleHitReceiver>();
    receiver->SetMarionette(this);
  }
  // Depths along the parent links; a loop of parents counts as a chain cut at its start.
  for (size_t i = 0; i < runtime_.size(); ++i) {
    int depth = 0;
    for (int p = runtime_[i].parent; p >= 0 && depth <= static_cast<int>(runtime_.size());
         p = runtime_[p].parent)
      ++depth;
    runtime_[i].depth = depth;
    // A sound chain of 3 muscles has depths 0 to 2, while a loop keeps counting to 4 and stops
    // there. Muscles hanging off a loop are left out too, as their count never ends either.
    if (depth > static_cast<int>(runtime_.size())) runtime_[i].inRagdoll = false;
  }
  order_.resize(runtime_.size());
  for (size_t i = 0; i < order_.size(); ++i)
    order_[i] = static_cast<int>(i);
  // CheckMembership, ReleaseMuscle and MapVisiblePose need parents before children. The stable
  // sort keeps muscles of equal depth in list order.
  std::stable_sort(order_.begin(), order_.end(),
                   [&](int a, int b) { return runtime_[a].depth < runtime_[b].depth; });
  collisionGroup_ = NextCollisionGroup();
  // Set to the opposite on purpose, so that the ApplySwitches call below sees a change and writes
  // the collision group of each body.
  appliedInternalCollisions_ = !internalCollisions_;
  built_ = true;
  ApplySwitches();
  // Gives the drives and pins valid targets even if a physics step comes before the first
  // LateUpdate. A frame time of 0 leaves the target speeds at zero.
  SampleTargets(0.0f);
}

// ---- Each physics step -----------------------------------------------------------------------

void Marionette::FixedUpdate() {
  if (!built_) return;
  const float step = clock().deltaTime();
  // Must come before the passes below: they dereference the body of each muscle still in the
  // ragdoll without testing it.
  CheckMembership();
  ApplySwitches();
  for (Runtime& run : runtime_)
    run.pinLoss = std::max(0.0f, run.pinLoss - kPinRecoveryPerSecond * step);
  if (state_ == MarionetteState::Dead) {
    // Joints keep their drives, so these have to be cleared, whereas a pin is a fresh push each
    // step and ends by not being called.
    StopDrives();
  } else {
    Drive();
    Pin(step);
  }
  // The caps hold when dead as well. Scaling the whole vector keeps its direction: 100 m/s is
  // multiplied by 0.5. Kinematic bodies are skipped.
  for (int i : order_) {
    if (!runtime_[i].inRagdoll) continue;
    Rigidbody& body = *muscles_[i].body;
    if (body.isKinematic()) continue;
    const glm::vec3 velocity = body.velocity();
    if (glm::length(velocity) > kMaxSpeed)
      body.SetVelocity(velocity * (kMaxSpeed / glm::length(velocity)));
    const glm::vec3 spin = body.angularVelocity();
    if (glm::length(spin) > kMaxAngularSpeed)
      body.SetAngularVelocity(spin * (kMaxAngularSpeed / glm::length(spin)));
  }
}

// Because parents are visited first, a parent that leaves here takes its whole chain along in the
// same pass.
void Marionette::CheckMembership() {
  for (int i : order_) {
    Runtime& run = runtime_[i];
    if (!run.inRagdoll) continue;
    Rigidbody* body = muscles_[i].body.Get();
    bool stays = body && body->isActiveAndEnabled() && !body->destroyRequested();
    // A root muscle has no parent link to lose, so only its body decides.
    if (stays && run.parent >= 0) {
      Joint* joint = run.joint.Get();
      stays = joint && joint->isActiveAndEnabled() && !joint->destroyRequested() &&
              joint->connectedBody() == muscles_[run.parent].body.Get() &&
              runtime_[run.parent].inRagdoll;
    }
    if (!stays) Leave(i);
  }
}

void Marionette::ReleaseMuscle(int muscle) {
  if (!InRagdoll(muscle)) return;
  Leave(muscle);
  // Children come after their parents in the order, so one pass reaches the whole chain.
  for (int i : order_) {
    const int parent = runtime_[i].parent;
    if (runtime_[i].inRagdoll && parent >= 0 && !runtime_[parent].inRagdoll) Leave(i);
  }
}

// Nothing in the class sets inRagdoll back to true except Build, so leaving is final until the
// muscles are set again. The joint itself stays and still holds the body; only its drive is
// cleared. Either reference may already be empty, since a destroyed body or joint is one of the
// reasons to get here.
void Marionette::Leave(int muscle) {
  Runtime& run = runtime_[muscle];
  run.inRagdoll = false;
  if (Joint* joint = run.joint.Get(); joint && run.driveOn) joint->SetDrive(JointDrive{});
  run.driveOn = false;
  run.pinLoss = 0.0f;
  if (Rigidbody* body = muscles_[muscle].body.Get()) body->SetCollisionGroup(0);
}

// Remembers what was last applied and touches bodies and joints only on a change, which matters
// for limits because changing them makes the joint again.
void Marionette::ApplySwitches() {
  const bool groupsChange = appliedInternalCollisions_ != internalCollisions_;
  appliedInternalCollisions_ = internalCollisions_;
  for (size_t i = 0; i < runtime_.size(); ++i) {
    Runtime& run = runtime_[i];
    if (!run.inRagdoll) continue;
    if (groupsChange)
      muscles_[i].body->SetCollisionGroup(internalCollisions_ ? 0 : collisionGroup_);
    Joint* joint = run.joint.Get();
    // The marionette's switch can only take limits away: a joint authored without them stays free
    // when angularLimits is on.
    const bool limits = run.authoredLimits && angularLimits_;
    if (joint && limits != run.appliedLimits) {
      SetLimits(*joint, limits);
      run.appliedLimits = limits;
    }
  }
}

// Each bone's drive aims at the rotation its animated bone has relative to the parent's.
void Marionette::Drive() {
  const float weight = Weight(muscleWeight_);
  const float springBase = Within(muscleSpring_, kMaxSpring) * kSpringScale;
  const float damperBase = Within(muscleDamper_, kMaxDamper);
  for (int i : order_) {
    Runtime& run = runtime_[i];
    Joint* joint = run.joint.Get();
    if (!run.inRagdoll || !joint || run.parent < 0) continue;
    // A bone that lost its whole pin keeps half its muscle, so it still holds its shape while it
    // is knocked away.
    const float muscle = weight * Weight(muscles_[i].muscleWeight) * (1.0f - 0.5f * run.pinLoss);
    const Runtime& parent = runtime_[run.parent];
    const glm::quat wanted = glm::inverse(parent.targetRotation) * run.targetRotation;
    JointDrive drive;
    drive.enabled = muscle > 0.0f;
    // The drive counts its target from the rest pose, so the rest rotation is taken out: rest *
    // target = wanted. In the rest pose, wanted equals rest and the target is the identity.
    drive.targetRotation = glm::normalize(glm::inverse(joint->restRotation()) * wanted);
    drive.spring = springBase * muscle;
    // At the default spring of 50 the base is 500, so a damper of 0 still gives 2 * 0.7 *
    // sqrt(500), about 31, at full muscle weight.
    drive.damper = muscle * (damperBase + 2.0f * kBaseDampingRatio * std::sqrt(springBase));
    drive.maxTorque = kMaxTorquePerKilogram * muscles_[i].body->mass();
    joint->SetDrive(drive);
    // Lets StopDrives and Leave skip joints that have nothing to clear.
    run.driveOn = drive.enabled;
  }
}

// Pins steer each body's velocity toward its target by an implicit spring-damper step, and
// carry the share of its weight that the pin weight says.
void Marionette::Pin(float step) {
  const float weight = Weight(pinWeight_);
  if (weight <= 0.0f || step <= 0.0f) return;
  const glm::vec3 gravity = scene().GetSystem<PhysicsWorld>().gravity();
  const float dt = step;
  // The spring and damper are evaluated with the velocity at the end of the step, which puts them
  // in the divisor and keeps the step stable at any length. For a step of 0.02 s it is 1 + 0.8 +
  // 0.16 = 1.96.
  const float denominator = 1.0f + dt * kPinDamper + dt * dt * kPinSpring;
  for (int i : order_) {
    Runtime& run = runtime_[i];
    // Without a sample, targetCenter is still the origin and the pin would drag the body there.
    if (!run.inRagdoll || !run.sampled) continue;
    Rigidbody& body = *muscles_[i].body;
    if (body.isKinematic()) continue;
    const float pin = weight * Weight(muscles_[i].pinWeight) * (1.0f - run.pinLoss);
    if (pin <= 0.0f) continue;
    const glm::vec3 velocity = body.velocity();
    const glm::vec3 offset = run.targetCenter - body.worldCenterOfMass();
    // A body at rest 0.1 m from a still target gets 0.02 * 400 * 0.1 / 1.96, about 0.41 m/s. A
    // body already on its target and moving with it keeps its velocity, so the pin does not lag
    // behind steady motion.
    const glm::vec3 next = (velocity + dt * kPinSpring * offset +
                            dt * (kPinDamper + dt * kPinSpring) * run.targetVelocity) /
                           denominator;
    // Subtracting gravity * dt cancels what gravity adds in this step, in proportion to the pin.
    // As a velocity change it acts the same on light and heavy bones.
    body.AddForce(pin * (next - velocity - gravity * dt), ForceMode::VelocityChange);
  }
}

void Marionette::StopDrives() {
  for (Runtime& run : runtime_) {
    if (!run.driveOn) continue;
    if (Joint* joint = run.joint.Get()) joint->SetDrive(JointDrive{});
    run.driveOn = false;
  }
}

// The loss of pin and the push are separate: a muscle that has left the ragdoll can still be
// pushed while its body exists, and an unpin that is zero, negative or not finite skips only the
// first part.
void Marionette::HitMuscle(int muscle, float unpin, glm::vec3 force, glm::vec3 position) {
  if (muscle < 0 || muscle >= static_cast<int>(muscles_.size()) || !built_) return;
  Rigidbody* body = muscles_[muscle].body.Get();
  if (!body) return;
  if (runtime_[muscle].inRagdoll && std::isfinite(unpin) && unpin > 0.0f) {
    std::vector<int> ring{muscle};
    std::vector<char> reached(runtime_.size(), 0);
    reached[muscle] = 1;
    float loss = std::min(1.0f, unpin * kUnpinPerAmount);
    // Spreads ring by ring over parents and children. Marking bones as reached stops the walk from
    // turning back, and bones outside the ragdoll do not pass the loss on.
    for (int reach = 0; reach <= kUnpinReach && !ring.empty(); ++reach) {
      std::vector<int> next;
      for (int i : ring) {
        // The larger loss wins instead of adding up: two quick hits of unpin 5 leave the bone at
        // 0.5, not 1.
        runtime_[i].pinLoss = std::max(runtime_[i].pinLoss, loss);
        const int parent = runtime_[i].parent;
        if (parent >= 0 && !reached[parent] && runtime_[parent].inRagdoll) {
          reached[parent] = 1;
          next.push_back(parent);
        }
        for (size_t child = 0; child < runtime_.size(); ++child) {
          if (runtime_[child].parent != i || reached[child] || !runtime_[child].inRagdoll) continue;
          reached[child] = 1;
          next.push_back(static_cast<int>(child));
        }
      }
      ring = std::move(next);
      loss *= kUnpinFalloff;
    }
  }
  if (!Finite(force)) return;
  // Force times the fixed step is the impulse: 500 N over 0.02 s is 10 N s. A bone of 1 kg may
  // take 6 N s, so the impulse is scaled down to that with its direction kept.
  glm::vec3 impulse = force * clock().fixedDeltaTime();
  const float maxImpulse = body->mass() * kMaxHitSpeedChange;
  if (glm::length(impulse) > maxImpulse) impulse *= maxImpulse / glm::length(impulse);
  // Falls back to the centre of mass, so the push has no lever arm and adds no spin.
  if (!Finite(position)) position = body->worldCenterOfMass();
  body->AddForceAtPosition(impulse, position, ForceMode::Impulse);
}

// ---- Each frame ------------------------------------------------------------------------------

void Marionette::Update() {
  RestoreAnimatedPose();
}

void Marionette::LateUpdate() {
  if (!built_) return;
  // All bones are sampled before any is written, since moving a parent bone would also move the
  // world pose of its children.
  SampleTargets(clock().deltaTime());
  MapVisiblePose();
}

void Marionette::SampleTargets(float frameTime) {
  for (size_t i = 0; i < muscles_.size(); ++i) {
    Runtime& run = runtime_[i];
    Transform* bone = muscles_[i].target.Get();
    Rigidbody* body = muscles_[i].body.Get();
    if (!bone || !body) continue;
    const glm::mat4 animated = bone->localToWorldMatrix();
    // The earlier target is still exact here, so only its speed needs resetting. The centre of
    // mass is compared too because targetCenter depends on it.
    if (run.sampled && SameMarionetteBits(animated, run.animatedBone) &&
        SameMarionetteBits(body->centerOfMass(), run.sampledCenterOfMass)) {
      // A held pose: the same target, standing still.
      run.targetVelocity = glm::vec3(0.0f);
      continue;
    }
    run.animatedBone = animated;
    run.animatedBoneRotation = RotationOf(animated);
    run.sampledCenterOfMass = body->centerOfMass();
    const glm::mat4 target = run.animatedBone * run.bodyInBone;
    const glm::quat targetRotation = RotationOf(target);
    // The offset is turned but not scaled, because RotationOf strips the scale.
    const glm::vec3 center = PositionOf(target) + targetRotation * body->centerOfMass();
    glm::vec3 velocity(0.0f);
    // The first sample has no earlier centre to measure from, so its speed stays zero.
    if (run.sampled && frameTime > 0.0f) {
      velocity = (center - run.targetCenter) / frameTime;
      // At 60 frames a second the limit is a jump of about 0.33 m. Without it, a teleported
      // character's pins would fling the bodies along at the speed of the jump.
      if (!Finite(velocity) || glm::length(velocity) > kMaxTargetSpeed) velocity = glm::vec3(0.0f);
    }
    run.targetPosition = PositionOf(target);
    run.targetRotation = targetRotation;
    run.targetCenter = center;
    run.targetVelocity = velocity;
    run.sampled = true;
  }
}

// Writes the visible pose, parents first: each bone between its animated pose and the pose its
// body has, by the mapping weight; a bone whose muscle left shows its body alone.
void Marionette::MapVisiblePose() {
  const float weight = Weight(mappingWeight_);
  for (int i : order_) {
    Runtime& run = runtime_[i];
    Transform* bone = muscles_[i].target.Get();
    Rigidbody* body = muscles_[i].body.Get();
    if (!bone || !body) continue;
    const float w = run.inRagdoll ? weight : 1.0f;
    if (w <= 0.0f) continue;
    // The animated pose is saved once until RestoreAnimatedPose clears the flag, so a blend
    // already written cannot be saved in its place.
    if (!run.mapped) {
      run.animatedLocalPosition = bone->localPosition();
      run.animatedLocalRotation = bone->localRotation();
      run.mapped = true;
    }
    const glm::mat4 physical = body->transform().localToWorldMatrix() * run.boneInBody;
    // Blends from the pose stored by SampleTargets, not from the bone's present one, which has
    // already moved with its parent earlier in this loop.
    const glm::vec3 position = glm::mix(PositionOf(run.animatedBone), PositionOf(physical), w);
    const glm::quat rotation = glm::slerp(run.animatedBoneRotation, RotationOf(physical), w);
    bone->SetPositionAndRotation(position, rotation);
  }
}

// The saved values are local to the parent, so the bones can be restored in any order. The flag is
// cleared even if the bone is gone.
void Marionette::RestoreAnimatedPose() {
  for (size_t i = 0; i < runtime_.size(); ++i) {
    Runtime& run = runtime_[i];
    if (!run.mapped) continue;
    run.mapped = false;
    if (Transform* bone = muscles_[i].target.Get()) {
      bone->SetLocalPosition(run.animatedLocalPosition);
      bone->SetLocalRotation(run.animatedLocalRotation);
    }
  }
}

void MuscleHitReceiver::Hit(float unpin, glm::vec3 force, glm::vec3 position) {
  Marionette* marionette = marionette_.Get();
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!marionette || !body) return;
  // If the body is no longer among the muscles the index is -1, which HitMuscle ignores.
  marionette->HitMuscle(marionette->MuscleIndex(*body), unpin, force, position);
}

}  // namespace engine

namespace engine {

// A muscle needs both its body and its target; the two weights may be left out.
void MarionetteMuscle::Reflect(::engine::TypeBuilder<MarionetteMuscle>& type) {
  type.Field("body", &MarionetteMuscle::body)
      .Required()
      .Field("target", &MarionetteMuscle::target)
      .Required()
      .Field("pinWeight", &MarionetteMuscle::pinWeight)
      .Field("muscleWeight", &MarionetteMuscle::muscleWeight);
}

}  // namespace engine

namespace engine {

// Only authored settings are listed. The runtime entries, the order and the collision group are
// derived from them by Build.
void Marionette::Reflect(::engine::TypeBuilder<Marionette>& type) {
  type.Field("mappingWeight", &Marionette::mappingWeight_)
      .Field("pinWeight", &Marionette::pinWeight_)
      .Field("muscleWeight", &Marionette::muscleWeight_)
      .Field("muscleSpring", &Marionette::muscleSpring_)
      .Field("muscleDamper", &Marionette::muscleDamper_)
      .Field("angularLimits", &Marionette::angularLimits_)
      .Field("internalCollisions", &Marionette::internalCollisions_)
      .Field("state", &Marionette::state_)
      .Field("muscles", &Marionette::muscles_)
      .Check(&Marionette::CheckMuscles);
}

}  // namespace engine

namespace engine {

// Build overwrites this reference on each bone it takes into the ragdoll.
void MuscleHitReceiver::Reflect(::engine::TypeBuilder<MuscleHitReceiver>& type) {
  type.Field("marionette", &MuscleHitReceiver::marionette_);
}

}  // namespace engine
