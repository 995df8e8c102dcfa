/*
 * Answers ray and sphere queries against the Bullet world and describes the colliders for debug
 * drawing. A query checks its input, calls Flush before it touches the world, then runs a Bullet
 * test with a callback. The callback drops objects by owner tag and trigger flag before the exact
 * test, then maps each reported hit to a collider record and checks its layer. Queries that return
 * several results sort them, with record ids settling the order, so it does not depend on how
 * Bullet visits objects.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// Bullet needs a finite ray; nothing in a level is this far away.
constexpr float kLongestRay = 1.0e5f;

bool IsOurs(const btCollisionObject* object) {
  return object->getUserIndex3() == kColliderOwner || object->getUserIndex3() == kBodyOwner;
}

// The collider a query met, if it passes the layer mask and the trigger rule.
ColliderRecord* Accept(const btCollisionObject* object, int childIndex, uint32_t layerMask,
                       bool hitTriggers) {
  // One Bullet object can stand for several colliders, and the child index tells which of them was
  // met.
  ColliderRecord* record = WorldImpl::ResolveCollider(object, childIndex);
  if (!record || !record->collider) return nullptr;
  if (record->trigger && !hitTriggers) return nullptr;
  const int layer = record->collider->gameObject().layer();
  // The layer is a bit position and must lie in 0 to 31; layer 3 tests bit value 8.
  if (!(layerMask & (1u << layer))) return nullptr;
  return record;
}

RaycastHit MakeHit(ColliderRecord& record, const btVector3& point, const btVector3& normal,
                   float distance) {
  RaycastHit hit;
  hit.point = ToGlm(point);
  hit.normal = glm::normalize(ToGlm(normal));
  hit.distance = distance;
  hit.collider = record.collider;
  // A collider that belongs to a body reports the body's transform, otherwise its own.
  hit.rigidbody = record.body ? record.body->rigidbody : nullptr;
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &record.collider->transform();
  return hit;
}

class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  // A null `all` keeps the closest hit; otherwise accepted hits are appended to it.
  RayCallback(btVector3 from, btVector3 to, uint32_t layerMask, bool hitTriggers,
              std::vector<std::pair<RaycastHit, uint32_t>>* all)
      : from_(from), to_(to), layerMask_(layerMask), hitTriggers_(hitTriggers), all_(all) {}

  // Replaces Bullet's own group and mask test, so those filters have no say here. Layers wait for
  // Accept, since colliders sharing one object may differ in layer.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!IsOurs(object)) return false;
    return hitTriggers_ || !(object->getUserIndex() & kTriggerObject);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    // For a compound shape Bullet passes the child's index in the triangle field; a plain shape
    // has no such info and gets -1.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* record = Accept(result.m_collisionObject, child, layerMask_, hitTriggers_);
    // Returning the fraction unchanged lets the ray pass through a rejected collider and still
    // find what lies behind it.
    if (!record) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    btVector3 point;
    point.setInterpolate3(from_, to_, result.m_hitFraction);
    const float distance = (to_ - from_).length() * result.m_hitFraction;
    // The fraction stays at its starting value of 1 here, so Bullet does not discard hits further
    // along the ray.
    if (all_) {
      all_->push_back({MakeHit(*record, point, normal, distance), record->id});
      return m_closestHitFraction;
    }
    // Lowering the fraction makes Bullet skip anything further away, so the last hit stored is the
    // closest. On a ray 20 long, a hit at 0.25 lies at distance 5 and shuts out whatever is beyond
    // it.
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    closest_ = MakeHit(*record, point, normal, distance);
    return result.m_hitFraction;
  }

  const std::optional<RaycastHit>& closest() const { return closest_; }

 private:
  btVector3 from_;
  btVector3 to_;
  uint32_t layerMask_;
  bool hitTriggers_;
  std::vector<std::pair<RaycastHit, uint32_t>>* all_;
  std::optional<RaycastHit> closest_;
};

// Gathers the colliders touching the query object. A pair can report several contact points, so a
// record is added just the first time it is seen.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject* query, uint32_t layerMask, bool hitTriggers,
                  std::vector<ColliderRecord*>& found)
      : query_(query), layerMask_(layerMask), hitTriggers_(hitTriggers), found_(found) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!IsOurs(object)) return false;
    return hitTriggers_ || !(object->getUserIndex() & kTriggerObject);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                           int index0, const btCollisionObjectWrapper* wrap1, int,
                           int index1) override {
    // A positive distance is a gap between the shapes that Bullet still reports; exact touching
    // counts as overlap.
    if (point.getDistance() > 0.0f) return 0.0f;
    // Bullet may pass the query object on either side, so the other object and its child index are
    // picked to match.
    const bool queryFirst = wrap0->getCollisionObject() == query_;
    const btCollisionObject* other =
        queryFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    ColliderRecord* record = Accept(other, queryFirst ? index1 : index0, layerMask_, hitTriggers_);
    if (record && std::find(found_.begin(), found_.end(), record) == found_.end())
      found_.push_back(record);
    return 0.0f;
  }

 private:
  const btCollisionObject* query_;
  uint32_t layerMask_;
  bool hitTriggers_;
  std::vector<ColliderRecord*>& found_;
};

// An explicit choice by the caller overrides the world's setting.
bool HitTriggers(QueryTriggerInteraction triggers, bool global) {
  return triggers == QueryTriggerInteraction::UseGlobal
             ? global
             : triggers == QueryTriggerInteraction::Collide;
}

// A ray's end points; false for a ray that cannot hit anything.
bool RayEnds(glm::vec3 origin, glm::vec3 direction, float maxDistance, btVector3& from,
             btVector3& to) {
  const float length = glm::length(direction);
  // The negated comparisons also reject a direction with NaN in it.
  if (!(length > 1e-12f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return false;
  from = ToBt(origin);
  // Dividing by the length makes `maxDistance` a world distance however long the direction is:
  // (0,0,2) with 10 ends 10 units away. An infinite distance is cut to kLongestRay.
  to = ToBt(origin + direction / length * std::min(maxDistance, kLongestRay));
  return true;
}

}  // namespace

std::optional<RaycastHit> WorldImpl::Raycast(glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance, uint32_t layerMask,
                                             QueryTriggerInteraction triggers) {
  btVector3 from, to;
  // Tested before Flush, so a ray that cannot hit costs nothing more.
  if (!RayEnds(origin, direction, maxDistance, from, to)) return std::nullopt;
  Flush();
  RayCallback callback(from, to, layerMask, HitTriggers(triggers, queriesHitTriggers), nullptr);
  world_->rayTest(from, to, callback);
  return callback.closest();
}

std::vector<RaycastHit> WorldImpl::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  btVector3 from, to;
  if (!RayEnds(origin, direction, maxDistance, from, to)) return {};
  Flush();
  std::vector<std::pair<RaycastHit, uint32_t>> found;
  RayCallback callback(from, to, layerMask, HitTriggers(triggers, queriesHitTriggers), &found);
  world_->rayTest(from, to, callback);
  // Hits at equal distance fall back to the record id, which gives a repeatable order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first.distance != b.first.distance ? a.first.distance < b.first.distance
                                                : a.second < b.second;
  });
  std::vector<RaycastHit> hits;
  hits.reserve(found.size());
  for (const auto& [hit, id] : found)
    hits.push_back(hit);
  return hits;
}

int WorldImpl::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results,
                             uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Cleared before the radius test, so a rejected call does not leave old results behind.
  results.clear();
  // Rejects negative and NaN radii; zero passes and acts as a point query through the small
  // minimum radius below.
  if (!(radius >= 0.0f)) return 0;
  Flush();
  querySphere_->setUnscaledRadius(std::max(radius, 1e-4f));
  queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  // The scratch list keeps its capacity between calls, which means two overlap queries cannot run
  // inside each other.
  std::vector<ColliderRecord*>& found = overlapScratch_;
  found.clear();
  OverlapCallback callback(queryObject_.get(), layerMask, HitTriggers(triggers, queriesHitTriggers),
                           found);
  world_->contactTest(queryObject_.get(), callback);
  std::sort(found.begin(), found.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  for (ColliderRecord* record : found)
    results.push_back(record->collider);
  return static_cast<int>(results.size());
}

namespace {

// Each face's edges, or a closed line through the corners of a flat hull.
void AddHullEdges(const ConvexHull& hull, const Transform& transform, DebugShape& shape) {
  // Needs the shape's position and rotation to be set already. The scale keeps its sign here, so a
  // mirrored object gets a mirrored hull.
  const glm::vec3 scale = transform.lossyScale();
  const auto corner = [&](uint32_t index) {
    return shape.position + shape.rotation * (hull.points[index] * scale);
  };
  if (hull.triangles.empty()) {
    // The remainder joins the last corner to the first: four corners give 0-1, 1-2, 2-3 and 3-0.
    // This draws an outline as long as the points are stored in order around it.
    for (size_t i = 0; i < hull.points.size(); ++i) {
      shape.edges.push_back(corner(static_cast<uint32_t>(i)));
      shape.edges.push_back(corner(static_cast<uint32_t>((i + 1) % hull.points.size())));
    }
    return;
  }
  // Edges are stored as pairs of points, so triangle 4, 7, 9 adds 4-7, 7-9 and 9-4. An edge shared
  // by two faces is added once for each.
  for (size_t t = 0; t + 2 < hull.triangles.size(); t += 3)
    for (int side = 0; side < 3; ++side) {
      shape.edges.push_back(corner(hull.triangles[t + side]));
      shape.edges.push_back(corner(hull.triangles[t + (side + 1) % 3]));
    }
}

}  // namespace

std::vector<DebugShape> WorldImpl::DebugShapes() {
  Flush();
  std::vector<DebugShape> shapes;
  for (const auto& owned : colliders_) {
    const ColliderRecord& record = *owned;
    if (!record.collider) continue;
    const Collider& collider = *record.collider;
    const Transform& transform = collider.transform();
    const ColliderGeometry geometry = collider.geometry();
    // A collider driven by a character controller ignores its object's rotation, and its capsule
    // stands along world Y.
    const bool upright = record.controller != nullptr;
    const glm::vec3 scale = glm::abs(transform.lossyScale());
    DebugShape shape;
    shape.position = transform.TransformPoint(geometry.center);
    shape.rotation = upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : transform.rotation();
    shape.isTrigger = record.trigger;
    shape.isStatic = !record.body && !record.controller;
    // The order matters: the Bullet body is looked at after the record is known to exist and be in
    // the world.
    shape.isSleeping = record.body && record.body->inWorld && !record.body->body->isActive();
    switch (geometry.shape) {
      case ColliderShape::Box:
        shape.kind = DebugShapeKind::Box;
        shape.halfExtents = glm::abs(geometry.halfExtents) * scale;
        break;
      case ColliderShape::Sphere:
        shape.kind = DebugShapeKind::Sphere;
        // A sphere cannot be stretched, so the largest axis scale decides its radius.
        shape.radius = std::abs(geometry.radius) * std::max({scale.x, scale.y, scale.z});
        break;
      case ColliderShape::Capsule: {
        shape.kind = DebugShapeKind::Capsule;
        const int axis = upright ? 1 : geometry.direction;
        // The two indices are the axes across the capsule: for Y (1) they are Z (2) and X (0).
        shape.radius =
            std::abs(geometry.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        // The height includes both caps and cannot be less than the two radii: height 1 with
        // radius 0.8 becomes 1.6, a plain sphere.
        shape.height = std::max(std::abs(geometry.height) * scale[axis], 2.0f * shape.radius);
        // Turn the capsule's axis onto the shape's local Y.
        const float quarter = glm::half_pi<float>();
        // A turn of -90 degrees about Z takes Y onto X; below, +90 degrees about X takes Y onto Z.
        if (axis == 0)
          shape.rotation = shape.rotation * glm::angleAxis(-quarter, glm::vec3(0, 0, 1));
        if (axis == 2)
          shape.rotation = shape.rotation * glm::angleAxis(quarter, glm::vec3(1, 0, 0));
        break;
      }
      case ColliderShape::ConvexHull:
        shape.kind = DebugShapeKind::Hull;
        // A collider without a hull still yields an entry, just with no edges.
        if (geometry.hull) AddHullEdges(*geometry.hull, transform, shape);
        break;
    }
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

}  // namespace engine::detail
