/*
 * Turns joint components into Bullet constraints, takes them apart again, breaks the ones that
 * carried too much load and pushes driven ones towards a target pose. BuildJoint fills a record
 * with its constraint, frames and two bodies, while DetachJoint empties those fields and marks the
 * record dirty so it can be built again. The connected frame outlives a detach, so a rebuilt joint
 * returns to the pose it was first framed in. ApplyDrives has to run before the world steps, and
 * BreakOverloadedJoints after it, because it reads the loads that the solver left in the feedback.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

glm::vec3 UnitOr(glm::vec3 v, glm::vec3 fallback) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

// An orthonormal basis whose columns are `first`, then the part of `second` across it, then
// their cross product; the column order is chosen by the caller.
struct Axes {
  glm::vec3 first, second, third;
};
// For example `first` (0,0,2) and `second` (1,0,1) give (0,0,1), (1,0,0) and (0,1,0).
Axes MakeAxes(glm::vec3 first, glm::vec3 second) {
  Axes axes;
  axes.first = UnitOr(first, glm::vec3(1, 0, 0));
  glm::vec3 across = second - glm::dot(second, axes.first) * axes.first;
  // The two inputs are parallel, so nothing is left across the first. World Y stands in unless the
  // first axis nearly is Y, which keeps the cross product well away from zero.
  if (glm::length(across) < 1e-4f)
    across = glm::cross(axes.first,
                        std::abs(axes.first.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
  axes.second = glm::normalize(across);
  axes.third = glm::cross(axes.first, axes.second);
  return axes;
}

// Bullet's constructor takes its nine numbers row by row, so the vectors are interleaved to end up
// as columns.
btMatrix3x3 Columns(glm::vec3 x, glm::vec3 y, glm::vec3 z) {
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// The joint's frame in its object's space: Bullet's hinge turns about the frame's Z, a cone
// twist twists about X and swings about Z (swing 1) and Y (swing 2).
btMatrix3x3 JointBasis(const Joint& joint) {
  switch (joint.kind()) {
    case JointKind::Fixed:
      return btMatrix3x3::getIdentity();
    case JointKind::Hinge: {
      // The hinge has no second axis of its own, so object X seeds the basis. An axis of (0,1,0)
      // gives X = (1,0,0), Y = (0,0,-1), Z = (0,1,0).
      Axes axes = MakeAxes(joint.axis(), glm::vec3(1, 0, 0));
      // Columns: X across the axis, Y = Z x X, Z the axis.
      return Columns(axes.second, glm::cross(axes.first, axes.second), axes.first);
    }
    case JointKind::Character: {
      const auto& character = static_cast<const CharacterJoint&>(joint);
      Axes axes = MakeAxes(character.axis(), character.swingAxis());
      // X the twist axis, Z the swing axis, Y = Z x X.
      return Columns(axes.first, glm::cross(axes.second, axes.first), axes.second);
    }
  }
  return btMatrix3x3::getIdentity();
}

// `frameA` comes by value because the character case turns it before handing it on.
std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a,
                                                  btRigidBody& b, btTransform frameA,
                                                  const btTransform& frameB) {
  switch (joint.kind()) {
    case JointKind::Fixed:
      return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
    case JointKind::Hinge: {
      const auto& hinge = static_cast<const HingeJoint&>(joint);
      auto constraint = std::make_unique<btHingeConstraint>(a, b, frameA, frameB, false);
      if (hinge.useLimits())
        constraint->setLimit(glm::radians(hinge.limits().min), glm::radians(hinge.limits().max));
      return constraint;
    }
    case JointKind::Character: {
      const auto& character = static_cast<const CharacterJoint&>(joint);
      // Without limits just the two anchors are pinned together, so the bases of the frames play
      // no part and the bodies turn freely about the point.
      if (!character.useLimits())
        return std::make_unique<btPoint2PointConstraint>(a, b, frameA.getOrigin(),
                                                         frameB.getOrigin());
      // Bullet's twist limit is symmetric: turn the frame so the middle of the authored range
      // is the middle of Bullet's.
      const float low = glm::radians(character.lowTwistLimit());
      // An upper limit below the lower one is raised to it, so 30 and 10 degrees leave a twist
      // locked at 30.
      const float high =
          glm::radians(std::max(character.highTwistLimit(), character.lowTwistLimit()));
      // Limits of -20 and 70 degrees have their middle at 25: frame A is turned by -25 about its
      // own X, and Bullet then gets a half-range of 45.
      const float middle = 0.5f * (low + high);
      frameA.setBasis(frameA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -middle)));
      auto constraint = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
      constraint->setLimit(glm::radians(std::max(character.swing1Limit(), 0.0f)),
                           glm::radians(std::max(character.swing2Limit(), 0.0f)),
                           0.5f * (high - low));
      return constraint;
    }
  }
  return nullptr;
}

}  // namespace

// Makes the constraint for a record that has none and links it to its bodies. An early return
// changes nothing, so the call can simply be repeated later.
void WorldImpl::BuildJoint(JointRecord& record) {
  Joint& joint = *record.joint;
  Rigidbody* ownBody = joint.GetComponent<Rigidbody>();
  BodyRecord* own = ownBody ? ownBody->record_ : nullptr;
  // Waits, still dirty, until its bodies are in the world.
  if (!own || !own->inWorld) return;
  Rigidbody* connectedBody = joint.connectedBody();
  BodyRecord* connected = nullptr;
  // A joint that names its own body as the connected one is tied to the world, as if none were
  // named.
  if (connectedBody && connectedBody != ownBody) {
    connected = connectedBody->record_;
    if (!connected || !connected->inWorld) return;
  }
  record.dirty = false;

  const Transform& ownTransform = ownBody->transform();
  const btTransform ownObject = ToBt(ownTransform.position(), ownTransform.rotation());
  // A Bullet transform carries no scale, so the anchor is scaled here by hand.
  const btTransform frameInObject(JointBasis(joint),
                                  ToBt(joint.anchor() * ownTransform.lossyScale()));
  const bool toWorld = connected == nullptr;
  // The connected side is captured once and kept until the joint changes between world and body.
  // Capturing on each rebuild would take any drift between the bodies as the new rest pose. With
  // the object at x = 2, an unscaled anchor at 1 and the other body at x = 5, all unrotated, the
  // joint sits at x = 3 and the frame's origin at -2.
  if (!record.framed || record.framedToWorld != toWorld) {
    const btTransform jointWorld = ownObject * frameInObject;
    if (toWorld) {
      record.connectedFrame = jointWorld;
    } else {
      const Transform& other = connectedBody->transform();
      record.connectedFrame = ToBt(other.position(), other.rotation()).inverse() * jointWorld;
    }
    record.framed = true;
    record.framedToWorld = toWorld;
  }
  // Bullet places a body at its centre of mass, so frames in object space go through `comInverse`
  // first.
  const btTransform frameA = own->comInverse * frameInObject;
  const btTransform frameB =
      toWorld ? record.connectedFrame : connected->comInverse * record.connectedFrame;
  // Bullet's shared fixed body stands at the world origin, so a world frame serves as its local
  // frame unchanged.
  btRigidBody& b = toWorld ? btTypedConstraint::getFixedBody() : *connected->body;
  record.constraint = MakeConstraint(joint, *own->body, b, frameA, frameB);
  record.frameInOwn = frameA;
  // The joint's own basis cancels out here, leaving the object's rotation relative to the
  // connected body, or to the world, at capture. ApplyDrives measures its target from this.
  record.restRelative = record.connectedFrame.getRotation() * frameInObject.getRotation().inverse();
  record.own = own;
  record.connected = connected;
  // Both bodies list the record, so DetachJoints can find it from either side.
  own->joints.push_back(&record);
  if (connected) connected->joints.push_back(&record);
  record.feedback = btJointFeedback();
  // Feedback is requested just when one of the limits is finite, since an infinite limit cannot be
  // exceeded.
  if (std::isfinite(joint.breakForce()) || std::isfinite(joint.breakTorque()))
    record.constraint->setJointFeedback(&record.feedback);
  // Bullet's flag asks whether to disable collisions between the pair, hence the negation.
  world_->addConstraint(record.constraint.get(), !joint.enableCollision());
  listsDirty_ = true;
  own->body->activate();
  if (connected) connected->body->activate();
}

void WorldImpl::DetachJoint(JointRecord& record) {
  // The world holds a plain pointer to the constraint, so it must be removed there before it is
  // destroyed.
  if (record.constraint) {
    world_->removeConstraint(record.constraint.get());
    record.constraint.reset();
  }
  for (BodyRecord* body : {record.own, record.connected}) {
    if (!body) continue;
    auto it = std::find(body->joints.begin(), body->joints.end(), &record);
    if (it != body->joints.end()) body->joints.erase(it);
  }
  record.own = nullptr;
  record.connected = nullptr;
  record.dirty = true;
}

void WorldImpl::DetachJoints(BodyRecord& body) {
  // DetachJoint erases the record from this very list, so the loop takes the last entry until none
  // is left rather than iterating.
  while (!body.joints.empty())
    DetachJoint(*body.joints.back());
}

// Works in two passes: overloaded joints are first detached and collected, and listeners run after
// that, so game code is not called while `breakable_` is being walked.
void WorldImpl::BreakOverloadedJoints() {
  brokenJoints_.clear();
  for (JointRecord* breakable : breakable_) {
    JointRecord& record = *breakable;
    if (!record.joint || !record.constraint) continue;
    // Sleeping bodies were not solved this step; their feedback is stale.
    const bool solved =
        record.own->body->isActive() || (record.connected && record.connected->body->isActive());
    if (!solved) continue;
    const btTransform& ownWorld = record.own->body->getWorldTransform();
    const glm::vec3 force = ToGlm(record.feedback.m_appliedForceBodyA);
    // The lever runs from the centre of mass to the anchor. Subtracting its moment leaves the
    // torque at the joint itself: a force (0,10,0) on a lever (1,0,0) accounts for a torque of
    // (0,0,10), which must not count against the torque limit.
    const glm::vec3 lever = ToGlm(ownWorld * record.frameInOwn.getOrigin() - ownWorld.getOrigin());
    const glm::vec3 torque = ToGlm(record.feedback.m_appliedTorqueBodyA) - glm::cross(lever, force);
    const float forceSize = glm::length(force);
    // A load equal to its limit still holds.
    if (forceSize <= record.joint->breakForce() &&
        glm::length(torque) <= record.joint->breakTorque())
      continue;
    DetachJoint(record);
    record.broken = true;
    // Listeners are told the size of the force, even when it was the torque that broke the joint.
    brokenJoints_.emplace_back(Ref<Joint>(record.joint), forceSize);
  }
  for (const auto& [ref, force] : brokenJoints_) {
    Joint* joint = ref.Get();
    // A listener called for an earlier joint may have destroyed this one.
    if (!joint) continue;
    const auto& components = joint->gameObject().components();
    // The size is read again on each turn and entries are reached by index, because a listener may
    // add components to the object.
    for (size_t i = 0; i < components.size(); ++i)
      if (auto* listener = dynamic_cast<JointBreakListener*>(components[i].get()))
        listener->OnJointBreak(force);
    scene_.Destroy(*joint);
  }
}

namespace {

// The rotation vector (axis times angle in radians, the short way round) of a unit quaternion.
btVector3 RotationVector(btQuaternion rotation) {
  // A quaternion and its negative are the same rotation; the one with w >= 0 has an angle of at
  // most half a turn. A quarter turn about Z, (0, 0, 0.707, 0.707), gives (0, 0, 1.571).
  if (rotation.w() < 0) rotation = -rotation;
  const btVector3 axis(rotation.x(), rotation.y(), rotation.z());
  const btScalar sine = axis.length();
  // For tiny angles the angle is twice the sine, so this is the limit of the line below without
  // its division by zero.
  if (sine < btScalar(1e-9)) return axis * 2;
  return axis * (2 * std::atan2(sine, rotation.w()) / sine);
}

// The inverse of a body's inertia about a world point (parallel axes); zero for a body that
// does not move.
btMatrix3x3 InverseInertiaAbout(const btRigidBody& body, const btVector3& point) {
  const btMatrix3x3& inverseAtCentre = body.getInvInertiaTensorWorld();
  // A singular tensor cannot be inverted back. The zero matrix adds nothing to the sum in
  // ApplyDrives, as if the body could not be turned.
  if (body.getInvMass() == 0 || std::abs(inverseAtCentre.determinant()) < btScalar(1e-18))
    return btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
  const btVector3 r = point - body.getCenterOfMassPosition();
  const btScalar mass = 1 / body.getInvMass();
  const btScalar r2 = r.length2();
  btMatrix3x3 inertia = inverseAtCentre.inverse();
  // A mass of 2 at r = (1,0,0) adds nothing about X and 2 about both Y and Z.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      inertia[row][column] += mass * ((row == column ? r2 : 0) - r[row] * r[column]);
  return inertia.inverse();
}

btScalar FiniteAtLeastZero(float value) {
  return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}

}  // namespace

// Each drive changes the relative angular velocity of its two bodies by what an implicit
// spring-damper step asks for, as equal and opposite torque impulses, before the world steps:
// stable for any stiffness, and the joint's constraint keeps the bodies together as usual.
void WorldImpl::ApplyDrives(float step) {
  // Written as a negation so that a NaN step is turned away too.
  if (!(step > 0)) return;
  const btScalar dt = step;
  for (auto& owned : joints_) {
    JointRecord& record = *owned;
    // A record with a constraint also has its own body, since both are set and cleared together.
    if (!record.joint || !record.constraint || record.joint->kind() == JointKind::Fixed) continue;
    const JointDrive& drive = record.joint->drive();
    if (!drive.enabled) continue;
    BodyRecord& own = *record.own;
    if (own.kinematic) continue;
    btRigidBody& a = *own.body;
    btRigidBody* b = record.connected ? record.connected->body.get() : nullptr;

    const btQuaternion ownRotation = (a.getWorldTransform() * own.comInverse).getRotation();
    const btQuaternion connectedRotation =
        b ? (b->getWorldTransform() * record.connected->comInverse).getRotation()
          : btQuaternion::getIdentity();
    glm::quat target = drive.targetRotation;
    const float targetLength = glm::length(target);
    // An unusable target becomes the identity, which means the rest pose.
    target = std::isfinite(targetLength) && targetLength > 1e-6f ? target / targetLength
                                                                 : glm::quat(1, 0, 0, 0);
    // Read from the right: the target turns the object in its own space, then come the rest pose
    // and the connected body's present rotation.
    const btQuaternion wanted = connectedRotation * record.restRelative * ToBt(target);
    btVector3 error = RotationVector(wanted * ownRotation.inverse());
    btVector3 relative =
        a.getAngularVelocity() - (b ? b->getAngularVelocity() : btVector3(0, 0, 0));
    // The constraint holds the other two directions, so the error and velocity are cut down to
    // their parts along the hinge axis, the frame's Z.
    if (record.joint->kind() == JointKind::Hinge) {
      const btVector3 axis = (a.getWorldTransform().getBasis() * record.frameInOwn.getBasis())
                                 .getColumn(2)
                                 .normalized();
      error = axis * axis.dot(error);
      relative = axis * axis.dot(relative);
    }
    const btScalar spring = FiniteAtLeastZero(drive.spring);
    const btScalar damper = FiniteAtLeastZero(drive.damper);
    // The spring is evaluated at the end of the step, which puts its terms in the divisor. From
    // rest with dt 0.02, spring 100, damper 10 and error 1 this is 2 / 1.24 = 1.61 rad/s; a huge
    // spring tends to error / dt, which closes the gap in one step without overshoot.
    const btVector3 next = (relative + dt * spring * error) / (1 + dt * damper + dt * dt * spring);
    const btVector3 change = next - relative;
    // Leaving before the activation below lets bodies that have reached their target fall asleep.
    if (change.length2() < btScalar(1e-12)) continue;

    // The joint holds each body at its anchor, so each turns about the anchor, not its centre.
    const btVector3 anchor = a.getWorldTransform() * record.frameInOwn.getOrigin();
    btMatrix3x3 inverseInertia = InverseInertiaAbout(a, anchor);
    // Opposite impulses change the relative velocity through both bodies, so their inverse
    // inertias add up.
    if (b) inverseInertia = inverseInertia + InverseInertiaAbout(*b, anchor);
    if (std::abs(inverseInertia.determinant()) < btScalar(1e-12)) continue;
    btVector3 impulse = inverseInertia.inverse() * change;
    // An infinite torque limit comes out as zero here, which is why the next line tests the limit
    // itself first. A limit of 50 at dt 0.02 allows an impulse of 1, and scaling keeps its
    // direction.
    const btScalar maxImpulse = FiniteAtLeastZero(drive.maxTorque) * dt;
    if (std::isfinite(drive.maxTorque) && impulse.length() > maxImpulse)
      impulse *= maxImpulse / impulse.length();
    if (!std::isfinite(impulse.length())) continue;
    a.activate();
    anyAwake_ = true;
    a.applyTorqueImpulse(impulse);
    if (b) {
      b->activate();
      b->applyTorqueImpulse(-impulse);
    }
  }
}

}  // namespace engine::detail
