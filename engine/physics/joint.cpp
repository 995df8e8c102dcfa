/*
 * Passes a joint component's changes on to the physics world and reads the simulated state back.
 * Enabling the joint in a live scene adds it to the world, and record_ links the two from then on.
 * Setters store first and notify second, so the world can read the new value; without a record
 * they only store, and the readings fall back to zero or the identity.
 */
#include "engine/physics/joint.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Joint::~Joint() {
  if (record_) record_->world->RemoveJoint(*this);
}

void Joint::OnEnable() {
  if (!scene().live()) return;
  scene().GetSystem<PhysicsWorld>().impl().AddJoint(*this);
}

void Joint::OnDisable() {
  if (record_) record_->world->RemoveJoint(*this);
}

void Joint::Changed() {
  if (record_) record_->world->JointChanged(*this);
}

void Joint::LimitsChanged() {
  if (record_) record_->world->JointLimitsChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  Changed();
}
void Joint::SetAnchor(glm::vec3 anchor) {
  anchor_ = anchor;
  Changed();
}
void Joint::SetAxis(glm::vec3 axis) {
  axis_ = axis;
  Changed();
}
void Joint::SetBreakForce(float force) {
  breakForce_ = force;
  Changed();
}
void Joint::SetBreakTorque(float torque) {
  breakTorque_ = torque;
  Changed();
}
void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  Changed();
}

bool Joint::isConnected() const {
  return record_ && record_->constraint;
}

glm::quat Joint::restRotation() const {
  // glm takes w first, so this is no rotation.
  if (!isConnected()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return detail::ToGlm(record_->restRelative);
}

glm::vec3 Joint::currentForce() const {
  // Bullet reports forces only for a constraint that was given a feedback buffer.
  if (!isConnected() || !record_->constraint->getJointFeedback()) return glm::vec3(0.0f);
  return detail::ToGlm(record_->feedback.m_appliedForceBodyA);
}

glm::vec3 Joint::currentTorque() const {
  if (!isConnected() || !record_->constraint->getJointFeedback()) return glm::vec3(0.0f);
  const btTransform& ownWorld = record_->own->body->getWorldTransform();
  // The lever runs from the body's centre to the anchor in world axes. Bullet's torque is about
  // the centre, so the share the force causes there is taken off: lever (1, 0, 0) and force (0,
  // 10, 0) give (0, 0, 10), and a reported torque of just that leaves zero about the anchor.
  const glm::vec3 lever =
      detail::ToGlm(ownWorld * record_->frameInOwn.getOrigin() - ownWorld.getOrigin());
  return detail::ToGlm(record_->feedback.m_appliedTorqueBodyA) - glm::cross(lever, currentForce());
}

float HingeJoint::angle() const {
  const detail::JointRecord* joint = record();
  if (!joint || !joint->constraint) return 0.0f;
  // Bullet measures in radians. The cast is unchecked and relies on a hinge's constraint being a
  // btHingeConstraint.
  return glm::degrees(static_cast<btHingeConstraint&>(*joint->constraint).getHingeAngle());
}

}  // namespace engine

namespace engine {

void Joint::Reflect(::engine::TypeBuilder<Joint>& type) {
  type.Field("connectedBody", &Joint::connectedBody_)
      .Field("anchor", &Joint::anchor_)
      .Field("axis", &Joint::axis_)
      .Field("breakForce", &Joint::breakForce_)
      .Field("breakTorque", &Joint::breakTorque_)
      .Field("enableCollision", &Joint::enableCollision_)
      .Field("drive", &Joint::drive_);
}

}  // namespace engine
