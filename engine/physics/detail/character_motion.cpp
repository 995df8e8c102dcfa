// Collide and slide for CharacterController::Move: the capsule is swept through the world in
// three legs (up onto a step, across, back down) and slides along whatever stops it.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/world_impl.h"

namespace engine::detail {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;
// A surface whose normal points at least this much up is below the capsule, this much down
// above it; anything between is a side.
constexpr float kFloorDot = 0.1f;
// How far beyond a touched edge the face behind it is looked for.
constexpr float kEdgeProbe = 0.05f;

// Solid colliders the capsule's layer collides with, other than the capsule itself.
bool Blocks(const btCollisionObject* object, const btCollisionObject* self, uint32_t layerMask) {
  if (object == self) return false;
  if (object->getUserIndex3() != kColliderOwner && object->getUserIndex3() != kBodyOwner)
    return false;
  if (object->getUserIndex() & (kTriggerObject | kInertObject)) return false;
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  return proxy && (proxy->m_collisionFilterGroup & static_cast<int>(layerMask));
}

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const btCollisionObject* self, uint32_t layerMask, btVector3 direction)
      : self_(self), layerMask_(layerMask), direction_(direction) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, layerMask_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.length2() < 1e-12f) return m_closestHitFraction;
    normal.normalize();
    // Surfaces the capsule moves along or away from do not stop it.
    if (normal.dot(direction_) > -1e-4f) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    normal_ = normal;
    point_ = normalInWorldSpace
                 ? result.m_hitPointLocal
                 : result.m_hitCollisionObject->getWorldTransform() * result.m_hitPointLocal;
    return result.m_hitFraction;
  }

  const btVector3& normal() const { return normal_; }
  const btVector3& point() const { return point_; }

 private:
  const btCollisionObject* self_;
  uint32_t layerMask_;
  btVector3 direction_;
  btVector3 normal_{0, 1, 0};
  btVector3 point_{0, 0, 0};
};

class GroundProbe : public btCollisionWorld::ClosestRayResultCallback {
 public:
  GroundProbe(const btVector3& from, const btVector3& to, const btCollisionObject* self,
              uint32_t layerMask)
      : ClosestRayResultCallback(from, to), self_(self), layerMask_(layerMask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, layerMask_);
  }

 private:
  const btCollisionObject* self_;
  uint32_t layerMask_;
};

class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
 public:
  PenetrationCallback(const btCollisionObject* self, uint32_t layerMask)
      : self_(self), layerMask_(layerMask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, layerMask_);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = -point.getDistance();
    if (depth <= 0.0f) return 0.0f;
    // The normal points from the second object toward the first.
    const float sign = wrap0->getCollisionObject() == self_ ? 1.0f : -1.0f;
    push += point.m_normalWorldOnB * (sign * depth);
    return 0.0f;
  }

  btVector3 push{0, 0, 0};

 private:
  const btCollisionObject* self_;
  uint32_t layerMask_;
};

}  // namespace

bool WorldImpl::WalkableBeyond(ColliderRecord& record, const btVector3& point, glm::vec3 normal,
                               float slopeCos) {
  glm::vec3 away(-normal.x, 0.0f, -normal.z);
  const float length = glm::length(away);
  if (length < kTiny) return false;
  const glm::vec3 probe = ToGlm(point) + away / length * kEdgeProbe;
  const btVector3 from = ToBt(probe + glm::vec3(0.0f, kEdgeProbe, 0.0f));
  const btVector3 to = ToBt(probe - glm::vec3(0.0f, kEdgeProbe, 0.0f));
  GroundProbe ground(from, to, record.bullet.get(), layerMasks_[record.layer]);
  world_->rayTest(from, to, ground);
  return ground.hasHit() && ground.m_hitNormalWorld.normalized().y() >= slopeCos;
}

void WorldImpl::PlaceControllerObject(ColliderRecord& record, glm::vec3 center) {
  const btTransform pose(btQuaternion::getIdentity(), ToBt(center));
  record.bullet->setWorldTransform(pose);
  record.bullet->setInterpolationWorldTransform(pose);
  world_->updateSingleAabb(record.bullet.get());
}

glm::vec3 WorldImpl::Depenetrate(ColliderRecord& record, glm::vec3 position) {
  for (int i = 0; i < kSlideIterations; ++i) {
    PlaceControllerObject(record, position);
    PenetrationCallback callback(record.bullet.get(), layerMasks_[record.layer]);
    world_->contactTest(record.bullet.get(), callback);
    if (callback.push.length2() < kTiny * kTiny) break;
    position += ToGlm(callback.push);
  }
  return position;
}

glm::vec3 WorldImpl::SweepSlide(ColliderRecord& record, glm::vec3 position, glm::vec3 motion,
                                float skin, float slopeCos, float stepTop, bool down, int& flags) {
  const auto* shape = static_cast<const btConvexShape*>(record.shape.get());
  glm::vec3 remaining = motion;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = glm::length(remaining);
    if (length < kTiny) break;
    const glm::vec3 direction = remaining / length;
    // The sweep reaches a skin further than the move, so a move that ends just short of a
    // surface still stops a skin away from it.
    const float reach = length + skin;
    const btTransform from(btQuaternion::getIdentity(), ToBt(position));
    const btTransform to(btQuaternion::getIdentity(), ToBt(position + direction * reach));
    SweepCallback callback(record.bullet.get(), layerMasks_[record.layer], ToBt(direction));
    world_->convexSweepTest(shape, from, to, callback);
    const float free = callback.hasHit() ? callback.m_closestHitFraction * reach - skin : reach;
    if (free >= length) {
      position += remaining;
      break;
    }
    // Stop a skin's width short of the surface, then slide along it with what is left.
    const float travel = std::max(0.0f, free);
    position += direction * travel;
    const glm::vec3 normal = ToGlm(callback.normal());
    if (normal.y > kFloorDot)
      flags |= CollisionFlags::Below;
    else if (normal.y < -kFloorDot)
      flags |= CollisionFlags::Above;
    else
      flags |= CollisionFlags::Sides;
    bool walkable = normal.y >= slopeCos;
    // Coming down onto an edge no higher than a step, the contact leans however far the
    // capsule hangs over; what counts is the face just beyond the edge.
    if (down && !walkable && normal.y > kFloorDot && callback.point().y() <= stepTop)
      walkable = WalkableBeyond(record, callback.point(), normal, slopeCos);
    // Coming down onto ground it can stand on, the capsule stays; on steeper ground it slides.
    if (down && walkable) break;
    remaining = direction * (length - travel);
    remaining -= glm::dot(remaining, normal) * normal;
    // A slope too steep to walk is a wall: sliding along it must not lift the capsule.
    if (!down && !walkable && remaining.y > 0.0f) remaining.y = 0.0f;
  }
  return position;
}

int WorldImpl::MoveController(CharacterController& controller, glm::vec3 motion) {
  Flush();
  Transform& transform = controller.transform();
  ColliderRecord* record = controller.record_;
  const float deltaTime = scene_.clock().deltaTime();
  if (!record || !record->inWorld) {
    transform.SetPosition(transform.position() + motion);
    controller.velocity_ = deltaTime > 0.0f ? motion / deltaTime : glm::vec3(0.0f);
    controller.collisionFlags_ = CollisionFlags::None;
    return CollisionFlags::None;
  }
  if (glm::length(motion) < controller.minMoveDistance()) {
    controller.velocity_ = glm::vec3(0.0f);
    return controller.collisionFlags_;
  }
  // The transform, not the last Move, says where the capsule is.
  const glm::vec3 offset = transform.TransformPoint(controller.center()) - transform.position();
  const glm::vec3 start = transform.position() + offset;
  const float skin = std::max(controller.skinWidth(), 0.001f);
  const float slopeCos = std::cos(glm::radians(std::clamp(controller.slopeLimit(), 0.0f, 90.0f)));
  const bool wasGrounded = controller.isGrounded();
  int flags = CollisionFlags::None;

  glm::vec3 position = Depenetrate(*record, start);
  const glm::vec3 across(motion.x, 0.0f, motion.z);
  float lifted = 0.0f;
  const auto& capsule = static_cast<const btCapsuleShape&>(*record->shape);
  const float stepTop = start.y - capsule.getHalfHeight() - capsule.getRadius() +
                        std::max(controller.stepOffset(), 0.0f);
  if (motion.y > 0.0f)
    position = SweepSlide(*record, position, glm::vec3(0.0f, motion.y, 0.0f), skin, slopeCos,
                          stepTop, false, flags);
  if (glm::length(across) > kTiny) {
    if (wasGrounded && controller.stepOffset() > 0.0f) {
      int ignored = 0;
      const float before = position.y;
      position = SweepSlide(*record, position, glm::vec3(0.0f, controller.stepOffset(), 0.0f), skin,
                            slopeCos, stepTop, false, ignored);
      lifted = position.y - before;
    }
    position = SweepSlide(*record, position, across, skin, slopeCos, stepTop, false, flags);
  }
  const float drop = lifted + std::max(0.0f, -motion.y);
  if (drop > 0.0f)
    position = SweepSlide(*record, position, glm::vec3(0.0f, -drop, 0.0f), skin, slopeCos, stepTop,
                          true, flags);

  PlaceControllerObject(*record, position);
  transform.SetPosition(position - offset);
  record->watch.Capture(transform, nullptr);
  controller.velocity_ = deltaTime > 0.0f ? (position - start) / deltaTime : glm::vec3(0.0f);
  controller.collisionFlags_ = flags;
  return flags;
}

}  // namespace engine::detail
