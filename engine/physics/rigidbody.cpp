/*
 * Stores a body's settings and connects them to its Bullet body through record_, the link to the
 * physics world. Setters write the field first and then, if there is a record, have the world
 * rebuild the body or update it in place. Calls that need the live body get it from Simulated,
 * which builds pending changes first. Without a live body, getters fall back on stored values or
 * the transform, and forces are dropped. Bullet keeps a body's pose at its centre of mass, so
 * object poses are converted on the way out.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;

namespace {

// The body once the world has built it; null while it is out of the simulation.
btRigidBody* Simulated(detail::BodyRecord* record) {
  if (!record) return nullptr;
  // Setters may have left the body waiting for a rebuild, so the flush comes before the flags and
  // the body are read.
  record->world->Flush();
  return record->built && record->inWorld ? record->body.get() : nullptr;
}

}  // namespace

Rigidbody::~Rigidbody() {
  // Covers a body that is still registered when destroyed, so the world does not keep a record of
  // a dead component.
  if (record_) record_->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  // In a scene that is not live the body gets no record here, and the setters then only store
  // their values.
  if (!scene().live()) return;
  scene().GetSystem<PhysicsWorld>().impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (record_) record_->world->RemoveBody(*this);
}

void Rigidbody::Rebuild() {
  if (record_) record_->world->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
  // Bullet treats a mass of zero as a static object, so zero and negative values are raised to a
  // tiny positive mass.
  mass_ = std::max(mass, 1e-7f);
  Rebuild();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (record_) record_->world->ApplyBodySettings(*record_);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::max(angularDrag, 0.0f);
  if (record_) record_->world->ApplyBodySettings(*record_);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (record_) record_->world->ApplyBodySettings(*record_);
}

void Rigidbody::SetConstraints(int constraints) {
  constraints_ = constraints;
  if (record_) record_->world->ApplyBodySettings(*record_);
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  // An unchanged value returns early to spare the body a needless rebuild.
  if (isKinematic == isKinematic_) return;
  isKinematic_ = isKinematic;
  Rebuild();
}

void Rigidbody::SetDetectCollisions(bool detectCollisions) {
  if (detectCollisions == detectCollisions_) return;
  detectCollisions_ = detectCollisions;
  Rebuild();
}

void Rigidbody::SetCollisionGroup(int group) {
  collisionGroup_ = group;
  if (record_) record_->world->BodyGroupChanged(*this);
}

glm::vec3 Rigidbody::velocity() const {
  if (btRigidBody* body = Simulated(record_)) return ToGlm(body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  btRigidBody* body = Simulated(record_);
  if (!body) {
    velocity_ = velocity;
    return;
  }
  // A simulated kinematic body gets its velocity from where it is moved, so the call has no effect
  // on it.
  if (record_->kinematic) return;
  body->setLinearVelocity(ToBt(velocity));
  // Setting a velocity does not wake a sleeping Bullet body; without this it would stay still.
  body->activate();
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* body = Simulated(record_)) return ToGlm(body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 angularVelocity) {
  btRigidBody* body = Simulated(record_);
  if (!body) {
    angularVelocity_ = angularVelocity;
    return;
  }
  if (record_->kinematic) return;
  body->setAngularVelocity(ToBt(angularVelocity));
  body->activate();
}

glm::vec3 Rigidbody::position() const {
  btRigidBody* body = Simulated(record_);
  if (!body) return transform().position();
  // Steps back from the centre of mass to the object's origin. With no rotation, a centre at (0,
  // 1, 0) and a Bullet origin of (0, 5, 0), the object is at (0, 4, 0).
  return ToGlm((body->getWorldTransform() * record_->comInverse).getOrigin());
}

glm::quat Rigidbody::rotation() const {
  btRigidBody* body = Simulated(record_);
  if (!body) return transform().rotation();
  return ToGlm((body->getWorldTransform() * record_->comInverse).getRotation());
}

void Rigidbody::SetPosition(glm::vec3 position) {
  // Place needs a whole pose, so the half that is not being set is read from the simulation;
  // SetRotation does the same with the position.
  Place(position, rotation());
}

void Rigidbody::SetRotation(glm::quat rotation) {
  Place(position(), glm::normalize(rotation));
}

void Rigidbody::Place(glm::vec3 position, glm::quat rotation) {
  // The transform is written first because PlaceBody is handed only the record, not the new pose.
  transform().SetPositionAndRotation(position, rotation);
  if (Simulated(record_)) record_->world->PlaceBody(*record_);
}

glm::vec3 Rigidbody::centerOfMass() const {
  // A centre set by hand wins, then the one computed for the simulated body; outside the
  // simulation nothing has been computed and the answer is zero.
  if (customCenterOfMass_) return centerOfMass_;
  if (Simulated(record_)) return ToGlm(record_->comLocal.getOrigin());
  return glm::vec3(0.0f);
}

void Rigidbody::SetCenterOfMass(glm::vec3 localCenter) {
  customCenterOfMass_ = true;
  centerOfMass_ = localCenter;
  Rebuild();
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  Rebuild();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* body = Simulated(record_)) return ToGlm(body->getWorldTransform().getOrigin());
  // Turns the local centre into world axes and adds the position: an unrotated object at (2, 0, 0)
  // with centre (0, 1, 0) gives (2, 1, 0).
  return transform().position() + transform().rotation() * centerOfMass();
}

glm::vec3 Rigidbody::inertiaTensor() const {
  if (customInertia_) return inertiaTensor_;
  if (Simulated(record_)) return record_->inertia;
  return inertiaTensor_;
}

void Rigidbody::SetInertiaTensor(glm::vec3 inertia) {
  customInertia_ = true;
  inertiaTensor_ = glm::max(inertia, glm::vec3(0.0f));
  Rebuild();
}

void Rigidbody::ResetInertiaTensor() {
  customInertia_ = false;
  Rebuild();
}

// Shared end of the linear force methods. `force` and `offset` are in world axes; `offset` runs
// from the centre of mass and counts only when `atPoint` is set. Kinematic bodies and bodies
// outside the simulation ignore the call.
void Rigidbody::ApplyForce(glm::vec3 force, glm::vec3 offset, bool atPoint, ForceMode mode) {
  btRigidBody* body = Simulated(record_);
  if (!body || record_->kinematic) return;
  // Bullet keeps the inverse mass, where 0 means immovable; that case gives mass 0 instead of a
  // division by zero.
  const float mass = body->getInvMass() > 0.0f ? 1.0f / body->getInvMass() : 0.0f;
  const bool scaleByMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  // The modes that disregard mass are multiplied by it because Bullet divides by it again: an
  // acceleration of (0, 3, 0) on mass 2 becomes a force of (0, 6, 0).
  const btVector3 amount = ToBt(scaleByMass ? force * mass : force);
  const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  // Impulses change the velocity now, while forces add up until the step uses them.
  if (instant) {
    if (atPoint)
      body->applyImpulse(amount, ToBt(offset));
    else
      body->applyCentralImpulse(amount);
  } else {
    if (atPoint)
      body->applyForce(amount, ToBt(offset));
    else
      body->applyCentralForce(amount);
  }
  body->activate();
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  ApplyForce(force, glm::vec3(0.0f), false, mode);
}

void Rigidbody::AddRelativeForce(glm::vec3 force, ForceMode mode) {
  ApplyForce(rotation() * force, glm::vec3(0.0f), false, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
  btRigidBody* body = Simulated(record_);
  if (!body) return;
  // Bullet expects the lever arm, not a world point: with the centre at (0, 1, 0), a push at (0,
  // 3, 0) has offset (0, 2, 0).
  ApplyForce(force, position - ToGlm(body->getWorldTransform().getOrigin()), true, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  btRigidBody* body = Simulated(record_);
  if (!body || record_->kinematic) return;
  const btVector3 amount = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body->applyTorque(amount);
      break;
    case ForceMode::Impulse:
      body->applyTorqueImpulse(amount);
      break;
    case ForceMode::VelocityChange:
      // Bullet's torque calls apply the angular factor themselves, but setting the velocity does
      // not, so it is multiplied in here; an axis with factor 0 gains no spin.
      body->setAngularVelocity(body->getAngularVelocity() + amount * body->getAngularFactor());
      break;
    case ForceMode::Acceleration: {
      // The torque that gives this angular acceleration: the world inertia times it.
      const btVector3 inverse = body->getInvInertiaDiagLocal();
      // An inverse of 0 marks an axis that cannot be spun; its moment becomes 0, and so does its
      // torque.
      const btVector3 moments(inverse.x() > 0 ? 1 / inverse.x() : 0,
                              inverse.y() > 0 ? 1 / inverse.y() : 0,
                              inverse.z() > 0 ? 1 / inverse.z() : 0);
      const btMatrix3x3& turn = body->getWorldTransform().getBasis();
      // Read from the right: turn the acceleration into the body's axes, scale each axis by its
      // moment, turn back to world axes. Unrotated, with moments (2, 4, 1), an acceleration of (0,
      // 3, 0) needs a torque of (0, 12, 0).
      body->applyTorque(turn.scaled(moments) * turn.transpose() * amount);
      break;
    }
  }
  body->activate();
}

void Rigidbody::AddExplosionForce(float explosionForce, glm::vec3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
  const glm::vec3 center = worldCenterOfMass();
  // Range and falloff use the real explosion position; the lowered source below affects only the
  // direction.
  const float distance = glm::length(center - explosionPosition);
  if (explosionRadius > 0.0f && distance > explosionRadius) return;
  const glm::vec3 source = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 direction = center - source;
  const float length = glm::length(direction);
  // With the centre practically on the source there is no direction to normalise, so the push goes
  // straight up.
  direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
  // At distance 4 of radius 10 the push keeps 0.6 of its strength. A radius of zero or less means
  // no falloff.
  const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
  ApplyForce(direction * (explosionForce * falloff), glm::vec3(0.0f), false, mode);
}

void Rigidbody::MovePosition(glm::vec3 position) {
  if (!record_) {
    transform().SetPosition(position);
    return;
  }
  // The target waits in the record for the next step, and a later call before then replaces it.
  // Rotation has its own slot, so both can be queued together.
  record_->movePosition = position;
  record_->world->QueueMove(*record_);
}

void Rigidbody::MoveRotation(glm::quat rotation) {
  if (!record_) {
    transform().SetRotation(rotation);
    return;
  }
  record_->moveRotation = glm::normalize(rotation);
  record_->world->QueueMove(*record_);
}

void Rigidbody::Sleep() {
  btRigidBody* body = Simulated(record_);
  if (!body || record_->kinematic) return;
  // Speeds are cleared before sleeping, so the body is at rest if something wakes it.
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  btRigidBody* body = Simulated(record_);
  // The argument forces activation; a plain activate() does nothing for a kinematic body.
  if (body) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* body = Simulated(record_);
  return body && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine

namespace engine {

// Velocities, the collision group, detectCollisions and a custom centre of mass or inertia are not
// listed, so reflection does not see them.
void Rigidbody::Reflect(::engine::TypeBuilder<Rigidbody>& type) {
  type.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("constraints", &Rigidbody::constraints_)
      .Operation("WakeUp", &Rigidbody::WakeUp)
      .Operation("Sleep", &Rigidbody::Sleep);
}

}  // namespace engine
