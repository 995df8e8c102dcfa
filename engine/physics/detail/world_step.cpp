#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// A trigger's local pose is relative to Bullet's body frame, not the object's, so it multiplies
// the body's world transform directly. Teleport asks for fresh bounds at once; callers just ahead
// of a step pass false.
void PlaceTriggers(btDiscreteDynamicsWorld& world, BodyRecord& body, bool refreshBounds) {
  const btTransform& bodyWorld = body.body->getWorldTransform();
  for (ColliderRecord* trigger : body.triggers) {
    if (!trigger->inWorld) continue;
    trigger->bullet->setWorldTransform(bodyWorld * trigger->local);
    if (refreshBounds) world.updateSingleAabb(trigger->bullet.get());
  }
}

}  // namespace

void WorldImpl::Step(float step) {
  SyncTransforms();
  ApplyMoves();
  ApplyDrives(step);
  world_->stepSimulation(step, 0);
  ++stepCount_;
  // With everything asleep nothing moved and no contact can have changed.
  if (!anyAwake_) {
    ForgetWrites();
    return;
  }
  WriteBack();
  BreakOverloadedJoints();
  GatherContacts();
  DispatchContacts();
}

// Each pass may mark records, hence a Flush after each. Colliders go first because a change there
// can dirty their body, and SyncBodies skips a body that is still dirty.
void WorldImpl::SyncTransforms() {
  Flush();
  SyncColliders();
  Flush();
  SyncBodies();
  Flush();
}

void BodyRecord::TransformChanged() {
  // The step writing a body's pose back is no change to it; a change to its children is.
  if (movedQueued || world->writingBack_ == this) return;
  movedQueued = true;
  world->movedBodies_.push_back(this);
}

void ColliderRecord::TransformChanged() {
  if (movedQueued) return;
  movedQueued = true;
  world->movedColliders_.push_back(this);
}

// Before a step: teleports the bodies game code moved, and notes which bodies are awake, their
// velocity for the contacts, and where their triggers now are. Only moved bodies, awake ones and
// those carrying triggers are visited; a sleeping body's record is left alone.
void WorldImpl::SyncBodies() {
  anyAwake_ = controllerCount_ > 0;
  movedBodiesScratch_.swap(movedBodies_);
  // In the order of the records, parents first.
  std::sort(movedBodiesScratch_.begin(), movedBodiesScratch_.end(),
            [](const BodyRecord* a, const BodyRecord* b) {
              return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
            });
  for (BodyRecord* moved : movedBodiesScratch_) {
    BodyRecord& body = *moved;
    body.movedQueued = false;
    // A body about to be built takes its pose and layer then.
    if (!body.rigidbody || !body.built || body.dirty) continue;
    if (body.object->layer() != body.layer) {
      body.dirty = true;
      dirty_ = true;
      continue;
    }
    Transform& transform = *body.transform;
    const PoseWatch::Change change = body.watch.Check(transform, nullptr);
    if (change != PoseWatch::Change::None) {
      if (transform.lossyScale() != body.scale) {
        body.dirty = true;
        dirty_ = true;
        continue;
      }
      Teleport(body, transform.position(), transform.rotation());
      body.watch.Capture(transform, nullptr);
      if (body.depth != body.watch.depth()) orderDirty_ = true;
      body.depth = body.watch.depth();
    }
    NoteActivity(body);
  }
  movedBodiesScratch_.clear();
  // Bullet's own list of dynamic bodies, which its step walks too: the records of the awake ones
  // and of those that fell asleep in the last step.
  const btAlignedObjectArray<btRigidBody*>& moving = world_->getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i) {
    const btRigidBody& rb = *moving[i];
    if (rb.getUserIndex3() != kBodyOwner) continue;
    if (!rb.isActive() && !(rb.getUserIndex() & kSteppedAwakeObject)) continue;
    BodyRecord& body = *static_cast<BodyRecord*>(rb.getUserPointer());
    if (body.rigidbody && body.built && !body.dirty) NoteActivity(body);
  }
  // Kinematic bodies are not in Bullet's list; a body's triggers test their overlaps awake or
  // asleep.
  for (BodyRecord* body : visitedBodies_)
    if (body->rigidbody && body->built && !body->dirty) NoteActivity(*body);
}

void WorldImpl::NoteActivity(BodyRecord& body) {
  btRigidBody& rb = *body.simulated;
  SetActiveBeforeStep(body, rb.isActive());
  if (body.activeBeforeStep && !body.kinematic) QueueWrite(body);
  // Bullet stops what it puts to sleep.
  if (body.activeBeforeStep) body.stepVelocity = rb.getLinearVelocity();
  if (!body.triggers.empty()) {
    anyAwake_ = true;
    if (body.activeBeforeStep) PlaceTriggers(*world_, body, false);
  }
  anyAwake_ = anyAwake_ || body.activeBeforeStep;
}

void WorldImpl::SyncColliders() {
  movedCollidersScratch_.swap(movedColliders_);
  // In the order they joined the world.
  std::sort(movedCollidersScratch_.begin(), movedCollidersScratch_.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  for (ColliderRecord* watched : movedCollidersScratch_) {
    ColliderRecord& record = *watched;
    record.movedQueued = false;
    // Whatever is about to be resolved or built takes its pose and layer then.
    if (!record.collider || !record.watching || record.needsResolve) continue;
    Transform& transform = *record.transform;
    if (record.body) {
      BodyRecord& body = *record.body;
      if (body.dirty) continue;
      const PoseWatch::Change change = record.watch.Check(transform, body.transform);
      if (change == PoseWatch::Change::Relinked) {
        record.needsResolve = true;
        dirty_ = true;
      } else if (change == PoseWatch::Change::Moved ||
                 (record.trigger && record.object->layer() != record.layer)) {
        body.dirty = true;
        dirty_ = true;
      }
      continue;
    }
    if (record.dirty) continue;
    if (record.object->layer() != record.layer) {
      record.dirty = true;
      dirty_ = true;
      continue;
    }
    const PoseWatch::Change change = record.watch.Check(transform, nullptr);
    if (change == PoseWatch::Change::None) continue;
    if (change == PoseWatch::Change::Relinked || transform.lossyScale() != record.scale) {
      // It may have come under a body, or its shape must grow or shrink.
      record.needsResolve = true;
      dirty_ = true;
      continue;
    }
    const Collider& collider = *record.collider;
    const btTransform pose =
        ShapeWorldTransform(collider, collider.geometry(), record.controller != nullptr);
    record.bullet->setWorldTransform(pose);
    record.bullet->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(record.bullet.get());
    record.watch.Capture(transform, nullptr);
    WakeTouching(record);
  }
  movedCollidersScratch_.clear();
}

void WorldImpl::PlaceBody(BodyRecord& body) {
  Transform& transform = *body.transform;
  Teleport(body, transform.position(), transform.rotation());
  body.watch.Capture(transform, nullptr);
}

void WorldImpl::Teleport(BodyRecord& body, glm::vec3 position, glm::quat rotation) {
  btRigidBody& rb = *body.body;
  const btTransform pose = ToBt(position, rotation) * body.comLocal;
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  if (!body.kinematic) {
    rb.activate(true);
    rb.updateInertiaTensor();
  }
  world_->updateSingleAabb(&rb);
  PlaceTriggers(*world_, body, true);
  SetActiveBeforeStep(body, rb.isActive());
  anyAwake_ = anyAwake_ || body.activeBeforeStep;
}

void WorldImpl::ApplyMoves() {
  for (BodyRecord* body : moveQueue_) {
    body->moveQueued = false;
    std::optional<glm::vec3> position = std::exchange(body->movePosition, std::nullopt);
    std::optional<glm::quat> rotation = std::exchange(body->moveRotation, std::nullopt);
    if (!body->rigidbody || !body->inWorld) continue;
    const btTransform objectWorld = body->body->getWorldTransform() * body->comInverse;
    const glm::vec3 targetPosition = position.value_or(ToGlm(objectWorld.getOrigin()));
    const glm::quat targetRotation = rotation.value_or(ToGlm(objectWorld.getRotation()));
    if (body->kinematic) {
      // Only the pose moves, not where the step starts from: Bullet then gives the body the
      // velocity of that move, and it carries what it touches.
      body->body->setWorldTransform(ToBt(targetPosition, targetRotation) * body->comLocal);
      body->movedToTarget = true;
      PlaceTriggers(*world_, *body, false);
    } else {
      Teleport(*body, targetPosition, targetRotation);
    }
    QueueWrite(*body);
  }
  moveQueue_.clear();
}

void WorldImpl::QueueWrite(BodyRecord& body) {
  if (body.writeQueued) return;
  body.writeQueued = true;
  toWrite_.push_back(&body);
}

void WorldImpl::ForgetWrites() {
  for (BodyRecord* body : toWrite_) {
    body->writeQueued = false;
    body->movedToTarget = false;
  }
  toWrite_.clear();
}

void WorldImpl::WriteBack() {
  // Kept parents first: bodies are built, and so join Bullet's world, in this order.
  if (orderDirty_) {
    orderDirty_ = false;
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const auto& a, const auto& b) { return a->depth < b->depth; });
  }
  // Only the bodies that can have moved: those awake before the step or moved to a target
  // (queued on the way in), and those the step woke, found in Bullet's own list of moving
  // bodies, which the step has just walked.
  const btAlignedObjectArray<btRigidBody*>& moving = world_->getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i) {
    const btRigidBody& rb = *moving[i];
    if (!rb.isActive() || rb.getUserIndex3() != kBodyOwner) continue;
    auto& body = *static_cast<BodyRecord*>(rb.getUserPointer());
    if (!body.kinematic) QueueWrite(body);
  }
  // Parents first: writing a parent moves its children's transforms, which are then overwritten
  // with their own bodies' poses. Bodies at one depth never hold each other.
  const auto parentsFirst = [](const BodyRecord* a, const BodyRecord* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
  };
  if (!std::is_sorted(toWrite_.begin(), toWrite_.end(), parentsFirst))
    std::sort(toWrite_.begin(), toWrite_.end(), parentsFirst);
  for (BodyRecord* queued : toWrite_) {
    BodyRecord& body = *queued;
    body.writeQueued = false;
    const bool moved = !body.kinematic || body.movedToTarget;
    body.movedToTarget = false;
    if (!moved || !body.rigidbody || !body.inWorld) continue;
    const btRigidBody& rb = *body.simulated;
    const btTransform objectWorld = rb.getWorldTransform() * body.comInverse;
    Transform& transform = *body.transform;
    writingBack_ = &body;
    transform.SetPositionAndRotation(ToGlm(objectWorld.getOrigin()),
                                     ToGlm(objectWorld.getRotation()));
    writingBack_ = nullptr;
    // Every body in the world had its chain checked or captured on the way into this step, and
    // nothing relinks during it: only poses (its own, or a parent body's written above) moved.
    body.watch.Refresh();
  }
  toWrite_.clear();
}

}  // namespace engine::detail
