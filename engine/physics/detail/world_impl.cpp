/*
 * Keeps a Bullet world in step with the colliders, rigidbodies and joints that have joined it.
 * Joining, leaving and changing mostly mark records dirty, and Flush then does the building in a
 * fixed order: owners of colliders, filters, bodyless colliders, bodies, joints, and last the
 * clean-up of records and lists. A record outlives its component: leaving nulls the component
 * pointer, and Compact erases the record later, so loops over the record lists test that pointer
 * first. The records own the Bullet objects, while the Bullet world holds only raw pointers to
 * them, so an object must leave the world before its record is erased.
 */
#include "engine/physics/detail/world_impl.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// Which objects Bullet should pair at all. Parts of one body never pair; two objects without a
// body never do; solids pair when a dynamic body takes part, triggers when any body does.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                               btBroadphaseProxy* proxy1) const override {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    // Merged flags answer whether either object has a bit. A static trigger against a static
    // collider yields no moving bit and is refused below.
    int flags = a->getUserIndex() | b->getUserIndex();
    if (flags & kInertObject) return false;
    // Index 2 is the id of the owning body, or -1 for none. The test for >= 0 keeps two bodyless
    // colliders from counting as parts of one body.
    if (a->getUserIndex2() >= 0 && a->getUserIndex2() == b->getUserIndex2()) return false;
    // The user pointer is a BodyRecord only when index 3 says kBodyOwner, so this test has to
    // precede the casts. Triggers riding on a body are kColliderOwner, so a shared collision group
    // does not stop them from pairing. Group 0 means no group.
    if (a->getUserIndex3() == kBodyOwner && b->getUserIndex3() == kBodyOwner) {
      const int group = static_cast<const BodyRecord*>(a->getUserPointer())->collisionGroup;
      if (group != 0 &&
          group == static_cast<const BodyRecord*>(b->getUserPointer())->collisionGroup)
        return false;
    }
    // A trigger on a body carries kKinematicObject itself, so it also pairs with static colliders.
    if (flags & kTriggerObject)
      return (flags & (kKinematicObject | kDynamicObject | kControllerObject)) != 0;
    // A kinematic body or a controller against a static collider ends here with false, as neither
    // brings the dynamic bit.
    return (flags & kDynamicObject) != 0;
  }
};

// Erases the first match and keeps the order of the rest, which the id-sorted collider lists of
// the bodies depend on. A value that is not in the list is ignored.
template <class Record>
void EraseValue(std::vector<Record*>& list, Record* value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

}  // namespace

WorldImpl::WorldImpl(Scene& scene) : scene_(scene) {
  // All bits set: each layer collides with all 32 until a pair is switched off.
  layerMasks_.fill(~0u);
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), configuration_.get());
  world_->setGravity(ToBt(gravity_));
  // Objects that do not move are never touched again once added; we refresh the ones we move.
  world_->setForceUpdateAllAabbs(false);
  pairFilter_ = std::make_unique<PairFilter>();
  world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  querySphere_ = std::make_unique<btSphereShape>(1.0f);
  queryObject_ = std::make_unique<btCollisionObject>();
  queryObject_->setCollisionShape(querySphere_.get());
}

WorldImpl::~WorldImpl() {
  // Constraints leave the world before the bodies they refer to. Nulling the record pointers keeps
  // components that outlive this world from reaching freed records; a record whose component has
  // already left has none to null.
  for (auto& joint : joints_) {
    if (joint->constraint) world_->removeConstraint(joint->constraint.get());
    if (joint->joint) joint->joint->record_ = nullptr;
  }
  for (auto& body : bodies_) {
    if (body->inWorld) world_->removeRigidBody(body->body.get());
    if (body->rigidbody) {
      body->transform->RemoveWatcher(*body);
      body->rigidbody->record_ = nullptr;
    }
  }
  for (auto& record : colliders_) {
    if (record->inWorld) world_->removeCollisionObject(record->bullet.get());
    if (record->collider) {
      Watch(*record, false);
      record->collider->record_ = nullptr;
    }
  }
  // Dependents are freed first: constraints refer to rigid bodies, and bodies point at shapes held
  // by the collider records.
  joints_.clear();
  bodies_.clear();
  colliders_.clear();
}

// ---- Settings --------------------------------------------------------------------------------

void WorldImpl::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Bullet's own setGravity passes over sleeping bodies, so the new value is also given to each
  // body in the world here. Bodies not yet built read gravity_ when they are.
  for (auto& body : bodies_)
    if (body->inWorld && body->rigidbody) ApplyBodySettings(*body);
}

void WorldImpl::SetLayersCollide(int layerA, int layerB, bool collide) {
  // Tested before the shifts and array accesses below, which are undefined for a layer outside
  // this range.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    LogError("PhysicsWorld: layer pair " + std::to_string(layerA) + ", " + std::to_string(layerB) +
             " is not in 0..31");
    return;
  }
  uint32_t bitA = 1u << layerA;
  uint32_t bitB = 1u << layerB;
  // Both rows change so that the matrix stays symmetric: for the pair 2, 5, bit 5 of row 2 and bit
  // 2 of row 5. LayersCollide can therefore read a single row.
  if (collide) {
    layerMasks_[layerA] |= bitB;
    layerMasks_[layerB] |= bitA;
  } else {
    layerMasks_[layerA] &= ~bitB;
    layerMasks_[layerB] &= ~bitA;
  }
  // Objects already in the world keep their old masks until Flush refilters them, and Flush
  // returns at once unless dirty_ is set too.
  filtersDirty_ = true;
  dirty_ = true;
}

bool WorldImpl::LayersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (layerMasks_[layerA] & (1u << layerB)) != 0;
}

uint32_t WorldImpl::LayerMask(int layer) const {
  return layer >= 0 && layer < 32 ? layerMasks_[layer] : 0u;
}

void WorldImpl::ResetLayerMatrix() {
  layerMasks_.fill(~0u);
  filtersDirty_ = true;
  dirty_ = true;
}

// ---- Joining and leaving ---------------------------------------------------------------------

void WorldImpl::AddCollider(Collider& collider) {
  auto record = std::make_unique<ColliderRecord>();
  record->world = this;
  record->collider = &collider;
  record->controller = dynamic_cast<CharacterController*>(&collider);
  record->object = &collider.gameObject();
  record->transform = &collider.transform();
  // Colliders and bodies draw from one growing counter, so sorting by id gives the order of
  // joining.
  record->id = nextId_++;
  // A controller is not treated as a trigger, whatever the collider itself reports.
  record->trigger = !record->controller && collider.isTrigger();
  if (record->controller) ++controllerCount_;
  collider.record_ = record.get();
  colliders_.push_back(std::move(record));
  dirty_ = true;
}

void WorldImpl::RemoveCollider(Collider& collider) {
  ColliderRecord* record = collider.record_;
  // The pairs are dropped while record->body can still be read, because TakeOut clears it. The
  // exits are delivered last, when the record is already detached from the collider and the world.
  DropPairs(*record, &collider, record->body ? record->body->rigidbody : nullptr);
  TakeOut(*record);
  DeliverLeaveExits();
}

// Unlike RemoveCollider, names no collider or rigidbody to DropPairs and delivers no exits itself.
void WorldImpl::ForgetCollider(Collider& collider) {
  ColliderRecord* record = collider.record_;
  DropPairs(*record, nullptr, nullptr);
  TakeOut(*record);
}

// Detaches the record from its collider, the Bullet world and its body, but leaves it in
// colliders_ for Compact to erase.
void WorldImpl::TakeOut(ColliderRecord& record) {
  listsDirty_ = true;
  Watch(record, false);
  if (record.controller) --controllerCount_;
  record.collider->record_ = nullptr;
  record.collider = nullptr;
  record.controller = nullptr;
  if (record.inWorld) {
    world_->removeCollisionObject(record.bullet.get());
    record.inWorld = false;
  }
  if (record.body) {
    EraseValue(record.body->colliders, &record);
    // The body's Bullet shape may still use this record's shape until the body is rebuilt. Flush
    // builds bodies before it compacts, so the shape outlives that use.
    record.body->dirty = true;
    record.body = nullptr;
  }
  needsCompaction_ = true;
  dirty_ = true;
}

void WorldImpl::ColliderChanged(Collider& collider) {
  ColliderRecord* record = collider.record_;
  record->trigger = !record->controller && collider.isTrigger();
  // Mass distribution, centre of mass and compound depend on all the solids together, so one
  // changed collider means rebuilding its whole body.
  if (record->body)
    record->body->dirty = true;
  else
    record->dirty = true;
  dirty_ = true;
}

void WorldImpl::AddBody(Rigidbody& rigidbody) {
  auto body = std::make_unique<BodyRecord>();
  body->world = this;
  body->rigidbody = &rigidbody;
  body->object = &rigidbody.gameObject();
  body->transform = &rigidbody.transform();
  body->id = nextId_++;
  // Mass 1 and the empty shape are placeholders. BuildBody sets the real values before the body
  // first enters the world.
  body->body = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &body->empty));
  body->simulated = body->body.get();
  body->body->setUserPointer(body.get());
  body->body->setUserIndex3(kBodyOwner);
  // The body's triggers get the same number in BuildBody, by which PairFilter recognises parts of
  // one body.
  body->body->setUserIndex2(static_cast<int>(body->id));
  body->collisionGroup = rigidbody.collisionGroup_;
  rigidbody.record_ = body.get();
  body->transform->AddWatcher(*body);
  bodies_.push_back(std::move(body));
  orderDirty_ = true;
  // Colliders below it may belong to it now, and joints waiting for it may connect.
  for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>())
    if (collider->record_) collider->record_->needsResolve = true;
  for (auto& joint : joints_)
    if (joint->joint && !joint->constraint) joint->dirty = true;
  dirty_ = true;
}

void WorldImpl::RemoveBody(Rigidbody& rigidbody) {
  BodyRecord* body = rigidbody.record_;
  // Saved into the component so that a later AddBody, whose new record is not built yet, starts
  // from these velocities. Before the first build the component's own values are still the current
  // ones.
  if (body->built) {
    rigidbody.velocity_ = ToGlm(body->body->getLinearVelocity());
    rigidbody.angularVelocity_ = ToGlm(body->body->getAngularVelocity());
  }
  // Has to run before the lists are cleared, since it walks body.triggers to take their objects
  // out.
  TakeOutOfWorld(*body);
  for (ColliderRecord* record : body->colliders) {
    record->body = nullptr;
    // The next Flush searches again and finds a body further up, or gives the collider an object
    // of its own. This rigidbody is not found any more, because its record_ is nulled below.
    record->needsResolve = true;
  }
  body->colliders.clear();
  body->solids.clear();
  body->triggers.clear();
  body->transform->RemoveWatcher(*body);
  body->rigidbody = nullptr;
  rigidbody.record_ = nullptr;
  needsCompaction_ = true;
  dirty_ = true;
}

void WorldImpl::BodyChanged(Rigidbody& rigidbody) {
  rigidbody.record_->dirty = true;
  dirty_ = true;
}

void WorldImpl::BodyGroupChanged(Rigidbody& rigidbody) {
  BodyRecord& body = *rigidbody.record_;
  if (body.collisionGroup == rigidbody.collisionGroup_) return;
  // PairFilter reads the group from the record, so it must be stored before the body is added
  // again.
  body.collisionGroup = rigidbody.collisionGroup_;
  if (!body.inWorld) return;
  // The broadphase keeps the pairs it has: taking the body out and in again filters them anew.
  world_->removeRigidBody(body.body.get());
  world_->addRigidBody(body.body.get(), LayerGroup(body.layer),
                       static_cast<int>(layerMasks_[body.layer]));
}

void WorldImpl::QueueMove(BodyRecord& body) {
  // The flag keeps a body from standing in the queue twice.
  if (!body.moveQueued) moveQueue_.push_back(&body);
  body.moveQueued = true;
}

void WorldImpl::AddJoint(Joint& joint) {
  auto record = std::make_unique<JointRecord>();
  record->world = this;
  record->joint = &joint;
  joint.record_ = record.get();
  joints_.push_back(std::move(record));
  dirty_ = true;
}

void WorldImpl::RemoveJoint(Joint& joint) {
  JointRecord* record = joint.record_;
  DetachJoint(*record);
  record->joint = nullptr;
  joint.record_ = nullptr;
  needsCompaction_ = true;
  dirty_ = true;
}

void WorldImpl::JointChanged(Joint& joint) {
  JointRecord* record = joint.record_;
  DetachJoint(*record);
  record->framed = false;
  dirty_ = true;
}

// Differs from JointChanged only in leaving `framed` as it is.
void WorldImpl::JointLimitsChanged(Joint& joint) {
  DetachJoint(*joint.record_);
  dirty_ = true;
}

// ---- Building --------------------------------------------------------------------------------

void WorldImpl::Flush() {
  if (!dirty_) return;
  // Cleared before the passes, so that whatever is marked dirty while they run is picked up by a
  // later Flush instead of being lost.
  dirty_ = false;
  // Comes first because Resolve moves colliders between bodies and marks both the old and the new
  // one for the build passes below.
  for (auto& record : colliders_)
    if (record->collider && record->needsResolve) Resolve(*record);
  // Done before the builds, which add their objects with the current masks anyway and so need no
  // second refiltering.
  if (filtersDirty_) RefilterAll();
  for (auto& record : colliders_)
    if (record->collider && !record->body && record->dirty) BuildOwnObject(*record);
  for (auto& body : bodies_)
    if (body->rigidbody && body->dirty) BuildBody(*body);
  // Joints follow the bodies, because rebuilding a body first detaches the joints on it.
  for (auto& joint : joints_)
    if (joint->joint && joint->dirty && !joint->broken) BuildJoint(*joint);
  // While dispatching_ is set the dead records stay in place. needsCompaction_ remains true, so a
  // later Flush that gets past the dirty_ test erases them.
  if (needsCompaction_ && !dispatching_) Compact();
  // Last, because the passes above set listsDirty_, and Compact erases records the lists may still
  // point to.
  if (listsDirty_) RebuildLists();
}

void WorldImpl::Watch(ColliderRecord& record, bool watch) {
  // Makes repeated calls harmless: a record is registered with its transform at most once and
  // removed only if it was registered.
  if (record.watching == watch) return;
  record.watching = watch;
  if (watch)
    record.transform->AddWatcher(record);
  else
    record.transform->RemoveWatcher(record);
}

void WorldImpl::RebuildLists() {
  listsDirty_ = false;
  // A collider on its body's own object moves with the body; any other is watched.
  for (auto& record : colliders_)
    if (record->collider)
      Watch(*record, !record->body || record->transform != record->body->transform);
  visitedBodies_.clear();
  for (auto& body : bodies_)
    if (body->rigidbody && (body->kinematic || !body->triggers.empty()))
      visitedBodies_.push_back(body.get());
  // Bullet stores the forces a constraint applied only where a feedback struct is set, so just
  // those joints are listed.
  breakable_.clear();
  for (auto& joint : joints_)
    if (joint->joint && joint->constraint && joint->constraint->getJointFeedback())
      breakable_.push_back(joint.get());
}

BodyRecord* WorldImpl::FindBody(const Collider& collider) const {
  for (const Transform* at = &collider.transform(); at; at = at->parent()) {
    // The search starts at the collider's own object, so the nearest rigidbody wins. One without a
    // record has not joined a world and is passed over in favour of the parents.
    const Rigidbody* rigidbody = at->gameObject().FindComponent<Rigidbody>(
        [](const Rigidbody& candidate) { return candidate.record_ != nullptr; });
    if (rigidbody) return rigidbody->record_;
  }
  return nullptr;
}

void WorldImpl::Resolve(ColliderRecord& record) {
  record.needsResolve = false;
  listsDirty_ = true;
  // Controllers do not join a body, even when they sit below one.
  BodyRecord* body = record.controller ? nullptr : FindBody(*record.collider);
  if (body != record.body) {
    if (record.body) {
      // The old body cannot wait for its rebuild: Flush runs BuildOwnObject before BuildBody, and
      // that may replace the very shape this body's Bullet object still points to.
      TakeOutOfWorld(*record.body);
      EraseValue(record.body->colliders, &record);
      record.body->dirty = true;
    }
    record.body = body;
    if (body) {
      // Keeps the list sorted by id, so the order of the solids does not depend on when each
      // collider was resolved. With ids 3, 7 and 9 present, 5 goes in before 7.
      auto at = std::lower_bound(
          body->colliders.begin(), body->colliders.end(), &record,
          [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
      body->colliders.insert(at, &record);
      body->dirty = true;
    }
  }
  if (body && record.inWorld) {
    world_->removeCollisionObject(record.bullet.get());
    record.inWorld = false;
  }
  record.dirty = true;
}

void WorldImpl::AddObject(btCollisionObject& object, int layer) {
  world_->addCollisionObject(&object, LayerGroup(layer), static_cast<int>(layerMasks_[layer]));
}

void WorldImpl::BuildOwnObject(ColliderRecord& record) {
  record.dirty = false;
  // Bullet must not hold the object while its shape is replaced below.
  if (record.inWorld) {
    world_->removeCollisionObject(record.bullet.get());
    record.inWorld = false;
  }
  Collider& collider = *record.collider;
  Transform& transform = collider.transform();
  const bool upright = record.controller != nullptr;
  ColliderGeometry geometry = collider.geometry();
  record.scale = transform.lossyScale();
  record.layer = collider.gameObject().layer();
  // The object is reused and may come from a time on a body, when it was kinematic and kept awake.
  // Flags, indices and activation state are therefore all set anew.
  if (!record.bullet) record.bullet = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *record.bullet;
  record.shape = MakeShape(geometry, record.scale, upright);
  object.setCollisionShape(record.shape.get());
  btTransform pose = ShapeWorldTransform(collider, geometry, upright);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  object.setUserPointer(&record);
  object.setUserIndex3(kColliderOwner);
  object.setUserIndex2(-1);
  if (record.controller) {
    object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    object.setUserIndex(kControllerObject);
    object.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setUserIndex(kStaticObject | (record.trigger ? kTriggerObject : 0));
    // As Bullet does for its own static bodies: an object that never moves by itself sleeps,
    // so it is only tested against awake neighbours.
    object.forceActivationState(ISLAND_SLEEPING);
  }
  AddObject(object, record.layer);
  record.inWorld = true;
  // Captured up to the root, since moving any ancestor moves this collider.
  record.watch.Capture(transform, nullptr);
}

// Leaves the body detached and holding only its empty shape, ready for a rebuild or for removal.
// The inWorld flags allow calling it on a body that is already out.
void WorldImpl::TakeOutOfWorld(BodyRecord& body) {
  DetachJoints(body);
  for (ColliderRecord* trigger : body.triggers) {
    if (trigger->inWorld) {
      world_->removeCollisionObject(trigger->bullet.get());
      trigger->inWorld = false;
    }
  }
  if (body.inWorld) {
    world_->removeRigidBody(body.body.get());
    body.inWorld = false;
  }
  // Bullet keeps a raw shape pointer, so it is turned to the empty shape before the compound is
  // freed.
  body.body->setCollisionShape(&body.empty);
  body.compound.reset();
}

void WorldImpl::BuildBody(BodyRecord& body) {
  Rigidbody& rigidbody = *body.rigidbody;
  btRigidBody& rb = *body.body;
  // Read now because body.kinematic is overwritten further down, and the velocity rule needs the
  // old value.
  const bool wasKinematic = body.kinematic;
  glm::vec3 velocity = rigidbody.velocity_;
  glm::vec3 angularVelocity = rigidbody.angularVelocity_;
  // Once built, the simulated body holds the current velocity and the component's fields may be
  // stale.
  if (body.built) {
    velocity = ToGlm(rb.getLinearVelocity());
    angularVelocity = ToGlm(rb.getAngularVelocity());
  }
  // Must precede both the clearing of the trigger list, which it walks, and the replacing of
  // shapes the Bullet objects still use.
  TakeOutOfWorld(body);
  body.dirty = false;
  body.solids.clear();
  body.triggers.clear();

  Transform& transform = rigidbody.transform();
  // Bullet transforms are rigid, so the scale is left out here and goes into the shapes through
  // lossyScale.
  const btTransform objectWorld = ToBt(transform.position(), transform.rotation());
  const btTransform objectInverse = objectWorld.inverse();
  body.scale = transform.lossyScale();
  body.layer = rigidbody.gameObject().layer();

  // Shapes, each placed relative to the object.
  std::vector<btTransform> placements;
  std::vector<float> volumes;
  for (ColliderRecord* record : body.colliders) {
    Collider& collider = *record->collider;
    ColliderGeometry geometry = collider.geometry();
    record->scale = collider.transform().lossyScale();
    record->shape = MakeShape(geometry, record->scale, false);
    // Relative to the object for now; solids and triggers are both shifted to the centre of mass
    // further down.
    record->local = objectInverse * ShapeWorldTransform(collider, geometry, false);
    record->layer = collider.gameObject().layer();
    // Stops below the body's own transform: a change above that moves body and collider together
    // and leaves the placement as it is. For a collider on the body's own object nothing is
    // remembered.
    record->watch.Capture(collider.transform(), &transform);
    if (record->trigger) {
      body.triggers.push_back(record);
    } else {
      // A solid is part of the body's shape, so an object of its own must not stay in the world
      // beside it.
      if (record->inWorld) {
        world_->removeCollisionObject(record->bullet.get());
        record->inWorld = false;
      }
      body.solids.push_back(record);
      placements.push_back(record->local);
      volumes.push_back(ShapeVolume(geometry, record->scale, false));
    }
  }

  // Mass properties. One collider is the body's shape itself, its centre of mass the shape's
  // centre; several make a compound around their common centre of mass.
  const float mass = std::max(rigidbody.mass_, 1e-7f);
  // Used when there are no solids to derive it from: mass 2 gives 0.2 per axis. Bullet reads an
  // inertia of 0 as an axis that cannot be turned.
  btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
  btTransform com = btTransform::getIdentity();
  btCollisionShape* shape = &body.empty;
  // A custom centre of mass needs the shape offset from the body's origin, which a bare shape
  // cannot express, so even a single solid then goes into a compound.
  if (body.solids.size() == 1 && !rigidbody.customCenterOfMass_) {
    shape = body.solids[0]->shape.get();
    com = placements[0];
    shape->calculateLocalInertia(mass, inertia);
    body.solids[0]->local.setIdentity();
  } else if (!body.solids.empty()) {
    body.compound = std::make_unique<btCompoundShape>();
    float total = 0.0f;
    for (size_t i = 0; i < body.solids.size(); ++i) {
      body.compound->addChildShape(placements[i], body.solids[i]->shape.get());
      total += volumes[i];
    }
    // Mass is shared out by volume: mass 8 over volumes 1 and 3 gives 2 and 6. If the volumes add
    // up to 0, equal shares avoid the division by zero.
    std::vector<btScalar> masses(body.solids.size());
    for (size_t i = 0; i < masses.size(); ++i)
      masses[i] = total > 0.0f ? mass * volumes[i] / total : mass / float(masses.size());
    // Fills com with the common centre and the principal axes, and inertia with the moments along
    // those axes.
    body.compound->calculatePrincipalAxisTransform(masses.data(), com, inertia);
    // Only the origin is replaced; the principal axes stay.
    if (rigidbody.customCenterOfMass_) com.setOrigin(ToBt(rigidbody.centerOfMass_));
    const btTransform comInverse = com.inverse();
    // Moves the children from the object's frame into that of the centre of mass. Passing false
    // skips the bounds update per child, and one recalculation after the loop covers them all.
    for (size_t i = 0; i < body.solids.size(); ++i) {
      body.solids[i]->local = comInverse * placements[i];
      body.compound->updateChildTransform(static_cast<int>(i), body.solids[i]->local, false);
    }
    body.compound->recalculateLocalAabb();
    shape = body.compound.get();
  } else if (rigidbody.customCenterOfMass_) {
    com.setOrigin(ToBt(rigidbody.centerOfMass_));
  }
  if (rigidbody.customInertia_) inertia = ToBt(rigidbody.inertiaTensor_);
  // Bullet places a body by its centre of mass. World pose times comLocal goes from object to
  // body, and times comInverse goes back.
  body.comLocal = com;
  body.comInverse = com.inverse();
  body.inertia = ToGlm(inertia);

  // The body itself.
  rb.setCollisionShape(shape);
  body.kinematic = rigidbody.isKinematic_;
  int collisionFlags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                  btCollisionObject::CF_STATIC_OBJECT);
  if (body.kinematic) {
    // Bullet takes mass 0 as immovable by forces.
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.setCollisionFlags(collisionFlags | btCollisionObject::CF_STATIC_OBJECT |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setCollisionFlags(collisionFlags);
    rb.setMassProps(mass, inertia);
    // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, which the body still
    // has if it was kinematic before.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
  }
  // Reads body.kinematic to decide on gravity, so it must follow the assignment above.
  ApplyBodySettings(body);
  const btTransform bodyWorld = objectWorld * com;
  rb.setWorldTransform(bodyWorld);
  rb.setInterpolationWorldTransform(bodyWorld);
  // The world-space inertia is derived from the orientation and the local inertia, so both have to
  // be set by now.
  rb.updateInertiaTensor();
  // A body switched from kinematic to dynamic starts at rest, as does a kinematic one.
  const bool keepVelocity = !body.kinematic && !(body.built && wasKinematic);
  rb.setLinearVelocity(keepVelocity ? ToBt(velocity) : btVector3(0, 0, 0));
  rb.setAngularVelocity(keepVelocity ? ToBt(angularVelocity) : btVector3(0, 0, 0));
  rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
  rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
  int objectFlags = body.kinematic ? kKinematicObject : kDynamicObject;
  // Such a body stays in the world and can still move, but PairFilter refuses all its pairs.
  if (!rigidbody.detectCollisions_ || body.solids.empty()) objectFlags |= kInertObject;
  // Set before the body is added, since adding it can already make the broadphase ask PairFilter,
  // which reads these flags.
  rb.setUserIndex(objectFlags);
  world_->addRigidBody(&rb, LayerGroup(body.layer), static_cast<int>(layerMasks_[body.layer]));
  body.inWorld = true;
  body.built = true;

  // Triggers ride along as objects of their own.
  for (ColliderRecord* record : body.triggers) {
    // From the object's frame to that of the centre of mass: with the centre at (0, 1, 0) and no
    // rotation, a trigger at (0, 3, 0) ends up at (0, 2, 0).
    record->local = body.comInverse * record->local;
    if (!record->bullet) record->bullet = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *record->bullet;
    object.setCollisionShape(record->shape.get());
    object.setWorldTransform(bodyWorld * record->local);
    object.setInterpolationWorldTransform(object.getWorldTransform());
    object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object.setUserPointer(record);
    object.setUserIndex3(kColliderOwner);
    object.setUserIndex2(static_cast<int>(body.id));
    object.setUserIndex(kTriggerObject | kKinematicObject |
                        (rigidbody.detectCollisions_ ? 0 : kInertObject));
    object.forceActivationState(DISABLE_DEACTIVATION);
    AddObject(object, record->layer);
    record->inWorld = true;
  }

  body.watch.Capture(transform, nullptr);
  // The depth counts the transforms from the object up to the root, 1 for a root object.
  // Reparenting can change it, and then the order has to be worked out again.
  if (body.depth != body.watch.depth()) orderDirty_ = true;
  body.depth = body.watch.depth();
  // A rebuilt body is awake for the coming step.
  SetActiveBeforeStep(body, true);
  body.stepVelocity = rb.getLinearVelocity();
  anyAwake_ = true;
  listsDirty_ = true;
}

// Damping, axis locks and gravity: what can change without rebuilding the body.
void WorldImpl::ApplyBodySettings(BodyRecord& body) {
  const Rigidbody& rigidbody = *body.rigidbody;
  btRigidBody& rb = *body.body;
  rb.setDamping(DragToDamping(rigidbody.drag_), DragToDamping(rigidbody.angularDrag_));
  const int locks = rigidbody.constraints_;
  // A factor of 0 cancels motion along an axis: freezing position Y alone gives (1, 0, 1).
  auto free = [locks](int bit) { return (locks & bit) ? 0.0f : 1.0f; };
  rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                               free(RigidbodyConstraints::FreezePositionY),
                               free(RigidbodyConstraints::FreezePositionZ)));
  rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                free(RigidbodyConstraints::FreezeRotationY),
                                free(RigidbodyConstraints::FreezeRotationZ)));
  if (rigidbody.useGravity_ && !body.kinematic) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(gravity_));
  } else {
    // Without this flag addRigidBody would give a dynamic body the world's gravity again and undo
    // the zero set here.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

// Bullet stores group and mask with an object when it is added, so a changed matrix reaches only
// objects that are added again. The first loop also covers triggers on bodies, which are collider
// records with objects of their own.
void WorldImpl::RefilterAll() {
  filtersDirty_ = false;
  for (auto& record : colliders_) {
    if (!record->collider || !record->inWorld) continue;
    world_->removeCollisionObject(record->bullet.get());
    AddObject(*record->bullet, record->layer);
  }
  for (auto& body : bodies_) {
    if (!body->rigidbody || !body->inWorld) continue;
    world_->removeRigidBody(body->body.get());
    world_->addRigidBody(body->body.get(), LayerGroup(body->layer),
                         static_cast<int>(layerMasks_[body->layer]));
  }
}

void WorldImpl::Compact() {
  needsCompaction_ = false;
  // visitedBodies_ and breakable_ may point to records erased here, and Flush rebuilds them right
  // afterwards.
  listsDirty_ = true;
  // Each list of raw pointers is purged before the records it points to are erased, because the
  // tests read those records. In the reverse order they would read freed memory.
  std::erase_if(moveQueue_, [](const BodyRecord* body) { return !body->rigidbody; });
  std::erase_if(movedBodies_, [](const BodyRecord* body) { return !body->rigidbody; });
  std::erase_if(movedColliders_, [](const ColliderRecord* record) { return !record->collider; });
  std::erase_if(colliders_, [](const auto& record) { return !record->collider; });
  std::erase_if(toWrite_, [](const BodyRecord* body) { return !body->rigidbody; });
  std::erase_if(bodies_, [](const auto& body) { return !body->rigidbody; });
  std::erase_if(joints_, [](const auto& joint) { return !joint->joint; });
}

}  // namespace engine::detail
