#pragma once

// Index:
//   ObjectFlags, OwnerKind - what a Bullet object stands for, read by the pair filter
//   ColliderRecord, BodyRecord, JointRecord - the world's state of one component
//   contact snapshot types
//   WorldImpl - the Bullet world and everything the public classes ask of it
//
// Sources: world_impl.cpp (registration, building), world_step.cpp (stepping and transform
// sync), contacts.cpp, queries.cpp, joints.cpp, character_motion.cpp, shapes.cpp.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/debug_shape.h"
#include "engine/physics/detail/pose_watch.h"
#include "engine/physics/physics_query.h"

namespace engine {
class CharacterController;
class GameObject;
class Joint;
class Rigidbody;
class Scene;
class Transform;
}  // namespace engine

namespace engine::detail {

class WorldImpl;
struct BodyRecord;
struct JointRecord;

// btCollisionObject::getUserIndex(): what the object is.
enum ObjectFlags : int {
  kStaticObject = 1 << 0,     // a collider without a body
  kKinematicObject = 1 << 1,  // a kinematic body, or a trigger carried by any body
  kDynamicObject = 1 << 2,    // a dynamic body's solid colliders
  kTriggerObject = 1 << 3,
  kControllerObject = 1 << 4,    // a character controller's capsule
  kInertObject = 1 << 5,         // takes part in no contact (collisions off, no solid collider)
  kSteppedAwakeObject = 1 << 6,  // a body that was awake when the step began
};
// btCollisionObject::getUserIndex3(): which record getUserPointer() holds. getUserIndex2() is
// the id of the body the object belongs to, or -1: parts of one body never pair.
enum OwnerKind : int { kColliderOwner = 1, kBodyOwner = 2 };

// Bodies push each other apart once closer than this; contacts count from here on too.
inline constexpr float kContactOffset = 0.01f;

// Records watch their transforms: the sync before each step visits only those game code changed.
struct ColliderRecord final : TransformWatcher {
  void TransformChanged() override;

  WorldImpl* world = nullptr;
  Collider* collider = nullptr;  // null once the collider left the world
  CharacterController* controller = nullptr;
  GameObject* object = nullptr;  // the collider's, valid while it is in the world
  Transform* transform = nullptr;
  uint32_t id = 0;  // order of joining the world: sorts contacts and query results
  bool trigger = false;
  BodyRecord* body = nullptr;
  bool needsResolve = true;  // which body it belongs to must be found again
  bool dirty = true;         // its own Bullet object must be built again
  std::unique_ptr<btCollisionShape> shape;
  // Colliders without a body, triggers of a body and character controllers have an object of
  // their own; solid colliders of a body are shapes of the body's rigid body.
  std::unique_ptr<btCollisionObject> bullet;
  bool inWorld = false;
  int layer = 0;  // the Bullet object was added with this layer's filter
  // Statics and controllers: the chain to the root. Colliders of a body: the chain up to the
  // body's object.
  PoseWatch watch;
  // Watching its transform: colliders whose transform is not their body's own.
  bool watching = false;
  bool movedQueued = false;  // in the world's list of colliders to check before the step
  btTransform local = btTransform::getIdentity();  // in the body's centre-of-mass frame
  glm::vec3 scale{1.0f};                           // the object's scale the shape was made for
};

struct BodyRecord final : TransformWatcher {
  void TransformChanged() override;

  // What every step reads, together at the front: the sync, the write-back and the contact
  // snapshot visit the records of every awake body.
  Rigidbody* rigidbody = nullptr;  // null once the body left the world
  GameObject* object = nullptr;    // the body's, valid while it is in the world
  Transform* transform = nullptr;
  btRigidBody* simulated = nullptr;  // body.get()
  bool built = false;
  bool dirty = true;
  bool inWorld = false;
  bool kinematic = false;
  bool activeBeforeStep = false;
  bool movedToTarget = false;
  bool writeQueued = false;  // in the step's list of bodies whose pose is written back
  bool movedQueued = false;  // in the world's list of bodies to check before the step
  int layer = 0;
  int depth = 0;
  int collisionGroup = 0;  // bodies sharing a nonzero group never pair
  uint32_t id = 0;
  btVector3 stepVelocity{0, 0, 0};  // linear velocity when the step began
  btTransform comInverse = btTransform::getIdentity();
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRecord*> solids;    // as built; compound child i is solids[i]
  std::vector<ColliderRecord*> triggers;  // as built
  PoseWatch watch;

  WorldImpl* world = nullptr;
  std::unique_ptr<btRigidBody> body;
  btEmptyShape empty;
  std::vector<ColliderRecord*> colliders;             // attached ones, by id
  std::vector<JointRecord*> joints;                   // connected joints that use this body
  btTransform comLocal = btTransform::getIdentity();  // centre of mass in the object's frame
  glm::vec3 inertia{1.0f};
  glm::vec3 scale{1.0f};
  // MovePosition / MoveRotation for the next step.
  bool moveQueued = false;
  std::optional<glm::vec3> movePosition;
  std::optional<glm::quat> moveRotation;
};

// Whether the body takes part in the step awake. Kept on its Bullet object too, where the contact
// snapshot reads it for every manifold without visiting the record. A body that sleeps through
// the step has no velocity in it.
inline void SetActiveBeforeStep(BodyRecord& body, bool active) {
  body.activeBeforeStep = active;
  if (!active) body.stepVelocity = btVector3(0, 0, 0);
  const int flags = body.simulated->getUserIndex();
  body.simulated->setUserIndex(active ? flags | kSteppedAwakeObject : flags & ~kSteppedAwakeObject);
}

struct JointRecord {
  WorldImpl* world = nullptr;
  Joint* joint = nullptr;  // null once the joint left the world
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;  // null: the world
  std::unique_ptr<btTypedConstraint> constraint;
  btJointFeedback feedback;
  btTransform frameInOwn = btTransform::getIdentity();  // centre-of-mass frame of the own body
  // The own object's rotation relative to the connected object (or the world) when the joint
  // was connected: where its drive's identity target holds it.
  btQuaternion restRelative = btQuaternion::getIdentity();
  bool dirty = true;
  bool broken = false;
  // The connection made when the joint was enabled: the joint frame in the connected object's
  // frame, or in the world.
  bool framed = false;
  bool framedToWorld = false;
  btTransform connectedFrame = btTransform::getIdentity();
};

// One touching collider pair after a step; `a` has the lower id.
struct ContactEntry {
  struct Point {
    glm::vec3 position;
    glm::vec3 normalOnA;  // from b toward a
    float separation;
  };
  uint64_t key = 0;
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  bool trigger = false;
  int count = 0;
  std::array<Point, Collision::kMaxContacts> points;
  glm::vec3 impulseOnA{0.0f};
};

struct PairState {
  uint64_t key = 0;
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  Collider* colliderA = nullptr;  // valid at least until the end of the frame
  Collider* colliderB = nullptr;
  bool trigger = false;
};

enum class ContactPhase { Enter, Stay, Exit };

struct ContactEvent {
  ContactPhase phase;
  PairState pair;
  int entry;  // into the step's entries; -1 for an exit
};

// A pair ended because one side left the world.
struct LeaveExit {
  Ref<Collider> leaving;
  Ref<Collider> other;
  Ref<Rigidbody> leavingBody;
  bool trigger = false;
};

// Sorts one step's entries by pair without moving them.
struct EntryOrder {
  uint64_t key;
  int index;
};

class WorldImpl {
 public:
  explicit WorldImpl(Scene& scene);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // Settings.
  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(glm::vec3 gravity);
  bool queriesHitTriggers = true;
  void SetLayersCollide(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  uint32_t LayerMask(int layer) const;
  void ResetLayerMatrix();

  // Components joining, leaving and changing.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ForgetCollider(Collider& collider);  // freed without leaving: no messages
  void ColliderChanged(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  void BodyChanged(Rigidbody& rigidbody);
  void QueueMove(BodyRecord& body);
  // Teleports the body to its transform now, for queries before the next step.
  void PlaceBody(BodyRecord& body);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void JointChanged(Joint& joint);
  void JointLimitsChanged(Joint& joint);
  void BodyGroupChanged(Rigidbody& rigidbody);

  // Builds what changed since the last flush; cheap when nothing did.
  void Flush();
  // Pushes transforms moved by game code into the simulation.
  void SyncTransforms();
  void Step(float step);
  int64_t stepCount() const { return stepCount_; }

  // Queries.
  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    uint32_t layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     uint32_t layerMask, QueryTriggerInteraction triggers);
  int OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results,
                    uint32_t layerMask, QueryTriggerInteraction triggers);
  std::vector<DebugShape> DebugShapes();
  int bulletObjectCount() const { return world_->getNumCollisionObjects(); }
  int bulletConstraintCount() const { return world_->getNumConstraints(); }

  int MoveController(CharacterController& controller, glm::vec3 motion);

  // The collider a Bullet object (and compound child) stands for; null when it left.
  static ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex);

 private:
  // world_impl.cpp
  BodyRecord* FindBody(const Collider& collider) const;
  void TakeOut(ColliderRecord& record);
  void Resolve(ColliderRecord& record);
  void BuildOwnObject(ColliderRecord& record);
  void BuildBody(BodyRecord& body);
  void TakeOutOfWorld(BodyRecord& body);
  void AddObject(btCollisionObject& object, int layer);
  void ApplyBodySettings(BodyRecord& body);
  void RefilterAll();
  void Compact();
  void RebuildLists();
  // world_step.cpp
  void SyncBodies();
  void SyncColliders();
  // Notes whether the body takes part in the step awake, and what follows from that.
  void NoteActivity(BodyRecord& body);
  void Watch(ColliderRecord& record, bool watch);
  void ApplyMoves();
  void QueueWrite(BodyRecord& body);
  void ForgetWrites();
  void WriteBack();
  void Teleport(BodyRecord& body, glm::vec3 position, glm::quat rotation);
  // joints.cpp
  void BuildJoint(JointRecord& joint);
  void DetachJoints(BodyRecord& body);
  void DetachJoint(JointRecord& joint);
  void BreakOverloadedJoints();
  void ApplyDrives(float step);
  // contacts.cpp
  void GatherContacts();
  void DispatchContacts();
  // Whether Bullet could have tested the object's contacts in the step just taken.
  static bool SteppedAwake(const btCollisionObject* object);
  static bool SteppedAwake(const ColliderRecord* record);
  // Ends the record's pairs, queueing their exits when `leaving` is given.
  void DropPairs(ColliderRecord& record, Collider* leaving, Rigidbody* leavingBody);
  void WakeTouching(const ColliderRecord& record);
  void DeliverLeaveExits();
  void DeliverLeaveExit(const LeaveExit& exit);
  void DeliverEvent(const ContactEvent& event);
  // character_motion.cpp
  glm::vec3 Depenetrate(ColliderRecord& record, glm::vec3 position);
  glm::vec3 SweepSlide(ColliderRecord& record, glm::vec3 position, glm::vec3 motion, float skin,
                       float slopeCos, float stepTop, bool down, int& flags);
  void PlaceControllerObject(ColliderRecord& record, glm::vec3 center);
  bool WalkableBeyond(ColliderRecord& record, const btVector3& point, glm::vec3 normal,
                      float slopeCos);

  friend class ::engine::Rigidbody;
  friend class ::engine::Joint;
  friend struct ColliderRecord;
  friend struct BodyRecord;

  Scene& scene_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, 32> layerMasks_{};

  // Bullet, in construction order.
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  std::unique_ptr<btSphereShape> querySphere_;
  std::unique_ptr<btCollisionObject> queryObject_;

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;  // parents first after a step
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<BodyRecord*> moveQueue_;
  std::vector<BodyRecord*> toWrite_;  // this step's bodies that may have moved
  // What game code changed since the last step: bodies and watched colliders whose transform
  // (or a parent of it) moved, or whose object changed layer.
  std::vector<BodyRecord*> movedBodies_;
  std::vector<ColliderRecord*> movedColliders_;
  std::vector<BodyRecord*> movedBodiesScratch_;
  std::vector<ColliderRecord*> movedCollidersScratch_;
  const BodyRecord* writingBack_ = nullptr;  // its own transform is being written by the step
  // What the step visits besides: bodies that are not in Bullet's list of moving bodies
  // (kinematic ones) or carry triggers, and joints that may break. Rebuilt by Flush after a
  // change.
  std::vector<BodyRecord*> visitedBodies_;
  std::vector<JointRecord*> breakable_;
  bool listsDirty_ = true;
  std::vector<ColliderRecord*> overlapScratch_;
  std::vector<std::pair<Ref<Joint>, float>> brokenJoints_;
  uint32_t nextId_ = 1;
  bool dirty_ = false;
  bool filtersDirty_ = false;
  bool orderDirty_ = false;
  bool needsCompaction_ = false;
  int64_t stepCount_ = 0;
  int controllerCount_ = 0;
  bool anyAwake_ = true;  // something Bullet tests contacts of took part in the last step

  // Contacts: the pairs touching after the last step, and this step's snapshot.
  std::vector<PairState> pairs_;
  std::vector<PairState> nextPairs_;
  std::vector<ContactEntry> entries_;  // the first entryCount_ are this step's
  size_t entryCount_ = 0;
  std::vector<EntryOrder> order_;
  std::vector<ContactEvent> events_;
  std::vector<LeaveExit> leaveExits_;
  bool dispatching_ = false;
};

// shapes.cpp
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry, glm::vec3 scale,
                                            bool upright);
float ShapeVolume(const ColliderGeometry& geometry, glm::vec3 scale, bool upright);
// Where a collider's shape sits in the world: its centre, turned with the object (a character
// controller stays upright).
btTransform ShapeWorldTransform(const Collider& collider, const ColliderGeometry& geometry,
                                bool upright);
// A drag per second as Bullet's damping fraction.
float DragToDamping(float drag);
inline int LayerGroup(int layer) {
  return static_cast<int>(1u << layer);
}

}  // namespace engine::detail
