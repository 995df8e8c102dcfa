// Contact snapshot and messages: after each step the touching pairs are read from Bullet's
// manifolds, compared with the pairs of the step before, and the Enter/Stay/Exit messages are
// sent from that snapshot, never from inside Bullet.

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
  return (static_cast<uint64_t>(a) << 32) | b;
}

Rigidbody* RigidbodyOf(const ColliderRecord* record) {
  return record && record->body ? record->body->rigidbody : nullptr;
}

Rigidbody* RigidbodyOf(const Collider* collider) {
  return collider ? collider->attachedRigidbody() : nullptr;
}

GameObject* BodyObject(Rigidbody* rigidbody) {
  return rigidbody ? &rigidbody->gameObject() : nullptr;
}

glm::vec3 VelocityOf(const ColliderRecord* record) {
  if (record->controller) return record->controller->velocity();
  if (record->body && record->body->inWorld) return ToGlm(record->body->stepVelocity);
  return glm::vec3(0.0f);
}

bool Awake(const ColliderRecord* record) {
  if (record->controller) return true;
  return record->body && record->body->inWorld && record->body->body->isActive();
}

// A side that left the world hears its exits only while its object stays in play.
bool Hears(const Collider& collider) {
  const GameObject& object = collider.gameObject();
  return object.activeInHierarchy() && !object.destroyRequested();
}

// Every component that handles `message` on the collider's object and, when the collider is part
// of a body on another object, on the body's object too. Components a handler adds are reached
// as well. Most touching objects (limbs on the floor, level geometry) have no handler at all.
template <class Fn>
void ForEachReceiver(ContactMessage message, Collider& collider, GameObject* bodyObject, Fn&& fn) {
  auto deliver = [message, &fn](GameObject& object) {
    if (!(object.contactMessages() & message)) return;
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
      Component* component = components[i].get();
      if ((component->contactMessages() & message) && !component->destroyRequested())
        fn(*component);
    }
  };
  GameObject& own = collider.gameObject();
  deliver(own);
  if (bodyObject && bodyObject != &own) deliver(*bodyObject);
}

bool AnyReceiver(ContactMessage message, const Collider& collider, const GameObject* bodyObject) {
  return (collider.gameObject().contactMessages() & message) ||
         (bodyObject && (bodyObject->contactMessages() & message));
}

constexpr ContactMessage kTriggerMessages[] = {kTriggerEnterMessage, kTriggerStayMessage,
                                               kTriggerExitMessage};
constexpr ContactMessage kCollisionMessages[] = {kCollisionEnterMessage, kCollisionStayMessage,
                                                 kCollisionExitMessage};

void SendTrigger(ContactPhase phase, Collider& self, GameObject* bodyObject, Collider& other) {
  const ContactMessage message = kTriggerMessages[static_cast<int>(phase)];
  ForEachReceiver(message, self, bodyObject, [&](Component& component) {
    switch (phase) {
      case ContactPhase::Enter:
        component.OnTriggerEnter(other);
        break;
      case ContactPhase::Stay:
        component.OnTriggerStay(other);
        break;
      case ContactPhase::Exit:
        component.OnTriggerExit(other);
        break;
    }
  });
}

void SendCollision(ContactPhase phase, Collider& self, GameObject* bodyObject,
                   const Collision& collision) {
  const ContactMessage message = kCollisionMessages[static_cast<int>(phase)];
  ForEachReceiver(message, self, bodyObject, [&](Component& component) {
    switch (phase) {
      case ContactPhase::Enter:
        component.OnCollisionEnter(collision);
        break;
      case ContactPhase::Stay:
        component.OnCollisionStay(collision);
        break;
      case ContactPhase::Exit:
        component.OnCollisionExit(collision);
        break;
    }
  });
}

// The contact as side a (forA) or side b sees it.
Collision MakeCollision(const PairState& pair, const ContactEntry* entry, bool forA) {
  const ColliderRecord* self = forA ? pair.a : pair.b;
  const ColliderRecord* other = forA ? pair.b : pair.a;
  Collision collision;
  collision.collider = forA ? pair.colliderB : pair.colliderA;
  collision.rigidbody = RigidbodyOf(other);
  collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
  if (!entry) return collision;
  const float sign = forA ? 1.0f : -1.0f;
  collision.impulse = entry->impulseOnA * sign;
  collision.contactCount = entry->count;
  for (int i = 0; i < entry->count; ++i) {
    ContactPoint& point = collision.contactBuffer[i];
    point.point = entry->points[i].position;
    point.normal = entry->points[i].normalOnA * sign;
    point.separation = entry->points[i].separation;
    point.thisCollider = forA ? pair.colliderA : pair.colliderB;
    point.otherCollider = collision.collider;
  }
  return collision;
}

PairState StateOf(const ContactEntry& entry) {
  return {entry.key, entry.a, entry.b, entry.a->collider, entry.b->collider, entry.trigger};
}

}  // namespace

void WorldImpl::GatherContacts() {
  entryCount_ = 0;
  order_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* object0 = manifold->getBody0();
    const btCollisionObject* object1 = manifold->getBody1();
    // Bullet only tests a pair with an awake side; any other manifold is as it was after the
    // last step, and so is that pair's contact.
    if (!SteppedAwake(object0) && !SteppedAwake(object1)) continue;
    const bool trigger =
        ((object0->getUserIndex() | object1->getUserIndex()) & kTriggerObject) != 0;
    // Solids count from the contact offset on; trigger volumes only once they overlap.
    const float reach = trigger ? 0.0f : kContactOffset;
    ContactEntry* entry = nullptr;
    int index0 = -2, index1 = -2;
    ColliderRecord* record0 = nullptr;
    ColliderRecord* record1 = nullptr;
    for (int p = 0; p < count; ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > reach) continue;
      // The points of one manifold nearly always belong to one pair of shapes.
      if (point.m_index0 != index0 || point.m_index1 != index1) {
        index0 = point.m_index0;
        index1 = point.m_index1;
        record0 = ResolveCollider(object0, index0);
        record1 = ResolveCollider(object1, index1);
        entry = nullptr;
      }
      if (!record0 || !record1 || record0 == record1 || !record0->collider || !record1->collider)
        continue;
      const bool swapped = record1->id < record0->id;
      if (!entry) {
        ColliderRecord* a = swapped ? record1 : record0;
        ColliderRecord* b = swapped ? record0 : record1;
        const int entryIndex = static_cast<int>(entryCount_++);
        if (entries_.size() < entryCount_) entries_.emplace_back();
        entry = &entries_[entryIndex];
        entry->key = PairKey(a->id, b->id);
        entry->a = a;
        entry->b = b;
        entry->trigger = a->trigger || b->trigger;
        entry->count = 0;
        entry->impulseOnA = glm::vec3(0.0f);
        order_.push_back({entry->key, entryIndex});
      }
      const glm::vec3 normalOnA = ToGlm(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      entry->impulseOnA += normalOnA * point.getAppliedImpulse();
      if (entry->count < Collision::kMaxContacts) {
        const glm::vec3 middle =
            (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
        entry->points[entry->count++] = {middle, normalOnA, point.getDistance()};
      }
    }
  }
  std::sort(order_.begin(), order_.end(), [](const EntryOrder& x, const EntryOrder& y) {
    return x.key != y.key ? x.key < y.key : x.index < y.index;
  });
}

bool WorldImpl::SteppedAwake(const btCollisionObject* object) {
  const int flags = object->getUserIndex();
  if (object->getUserIndex3() == kBodyOwner) return (flags & kSteppedAwakeObject) != 0;
  // Statics sleep; triggers carried by bodies and controllers never do.
  return !(flags & kStaticObject);
}

bool WorldImpl::SteppedAwake(const ColliderRecord* record) {
  if (record->controller) return true;
  if (!record->body) return false;
  return record->trigger || record->body->activeBeforeStep;
}

void WorldImpl::DispatchContacts() {
  events_.clear();
  nextPairs_.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < pairs_.size() || j < order_.size()) {
    const bool fresh = j < order_.size() && (i == pairs_.size() || order_[j].key < pairs_[i].key);
    const bool ended = !fresh && (j == order_.size() || pairs_[i].key < order_[j].key);
    if (ended) {
      const PairState& pair = pairs_[i++];
      if (SteppedAwake(pair.a) || SteppedAwake(pair.b))
        events_.push_back({ContactPhase::Exit, pair, -1});
      else
        nextPairs_.push_back(pair);  // not tested this step: still touching, and asleep
      continue;
    }
    // Several manifolds of one pair become one contact.
    const int index = order_[j].index;
    ContactEntry& entry = entries_[index];
    for (++j; j < order_.size() && order_[j].key == entry.key; ++j) {
      const ContactEntry& more = entries_[order_[j].index];
      entry.impulseOnA += more.impulseOnA;
      for (int p = 0; p < more.count && entry.count < Collision::kMaxContacts; ++p)
        entry.points[entry.count++] = more.points[p];
    }
    const PairState state = StateOf(entry);
    nextPairs_.push_back(state);
    events_.push_back({fresh ? ContactPhase::Enter : ContactPhase::Stay, state, index});
    if (!fresh) ++i;
  }
  pairs_.swap(nextPairs_);

  dispatching_ = true;
  for (const ContactEvent& event : events_)
    DeliverEvent(event);
  for (size_t k = 0; k < leaveExits_.size(); ++k) {
    const LeaveExit exit = leaveExits_[k];
    DeliverLeaveExit(exit);
  }
  leaveExits_.clear();
  dispatching_ = false;
}

void WorldImpl::DeliverEvent(const ContactEvent& event) {
  const PairState& pair = event.pair;
  if (event.phase == ContactPhase::Stay && !Awake(pair.a) && !Awake(pair.b)) return;
  // The snapshot is delivered whole, so every exit follows an enter. A side taken out of the
  // world by a handler during this dispatch hears the rest only while its object stays in play.
  Collider& a = *pair.colliderA;
  Collider& b = *pair.colliderB;
  const ContactEntry* entry = event.entry >= 0 ? &entries_[event.entry] : nullptr;
  const int phase = static_cast<int>(event.phase);
  const ContactMessage message = pair.trigger ? kTriggerMessages[phase] : kCollisionMessages[phase];
  // Who hears is asked first: a Collision is only put together for a side that has a handler.
  GameObject* bodyObjectA = BodyObject(RigidbodyOf(pair.a));
  if (AnyReceiver(message, a, bodyObjectA) && (pair.a->collider || Hears(a))) {
    if (pair.trigger)
      SendTrigger(event.phase, a, bodyObjectA, b);
    else
      SendCollision(event.phase, a, bodyObjectA, MakeCollision(pair, entry, true));
  }
  // A handler on side a may have freed side b's body: its object is looked up afresh.
  GameObject* bodyObjectB = BodyObject(RigidbodyOf(pair.b));
  if (AnyReceiver(message, b, bodyObjectB) && (pair.b->collider || Hears(b))) {
    if (pair.trigger)
      SendTrigger(event.phase, b, bodyObjectB, a);
    else
      SendCollision(event.phase, b, bodyObjectB, MakeCollision(pair, entry, false));
  }
}

void WorldImpl::DropPairs(ColliderRecord& record, Collider* leaving, Rigidbody* leavingBody) {
  auto kept = pairs_.begin();
  for (const PairState& pair : pairs_) {
    if (pair.a != &record && pair.b != &record) {
      *kept++ = pair;
      continue;
    }
    // What rested on the leaving collider must not sleep on in mid-air.
    ColliderRecord* otherRecord = pair.a == &record ? pair.b : pair.a;
    if (otherRecord->body && otherRecord->body->inWorld) otherRecord->body->body->activate(true);
    if (leaving) {
      Collider* other = pair.a == &record ? pair.colliderB : pair.colliderA;
      leaveExits_.push_back({Ref<Collider>(leaving), Ref<Collider>(other),
                             Ref<Rigidbody>(leavingBody), pair.trigger});
    }
  }
  pairs_.erase(kept, pairs_.end());
}

void WorldImpl::WakeTouching(const ColliderRecord& record) {
  for (const PairState& pair : pairs_) {
    if (pair.a != &record && pair.b != &record) continue;
    const ColliderRecord* other = pair.a == &record ? pair.b : pair.a;
    if (other->body && other->body->inWorld) other->body->body->activate(true);
  }
}

void WorldImpl::DeliverLeaveExits() {
  if (dispatching_ || leaveExits_.empty()) return;
  // Outside a dispatch the exits go out now; colliders that these handlers take out of the
  // world queue theirs behind.
  dispatching_ = true;
  for (size_t k = 0; k < leaveExits_.size(); ++k) {
    const LeaveExit exit = leaveExits_[k];
    DeliverLeaveExit(exit);
  }
  leaveExits_.clear();
  dispatching_ = false;
}

void WorldImpl::DeliverLeaveExit(const LeaveExit& exit) {
  Collider* leaving = exit.leaving.Get();
  Collider* other = exit.other.Get();
  if (!leaving || !other) return;
  Rigidbody* leavingBody = exit.leavingBody.Get();
  Rigidbody* otherBody = RigidbodyOf(other);
  if (exit.trigger) {
    if (Hears(*other)) SendTrigger(ContactPhase::Exit, *other, BodyObject(otherBody), *leaving);
    if (Hears(*leaving)) SendTrigger(ContactPhase::Exit, *leaving, BodyObject(leavingBody), *other);
    return;
  }
  if (Hears(*other)) {
    Collision collision;
    collision.collider = leaving;
    collision.rigidbody = leavingBody;
    SendCollision(ContactPhase::Exit, *other, BodyObject(otherBody), collision);
  }
  if (Hears(*leaving)) {
    Collision collision;
    collision.collider = other;
    collision.rigidbody = otherBody;
    SendCollision(ContactPhase::Exit, *leaving, BodyObject(leavingBody), collision);
  }
}

ColliderRecord* WorldImpl::ResolveCollider(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex3() == kColliderOwner)
    return static_cast<ColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex3() != kBodyOwner) return nullptr;
  auto* body = static_cast<BodyRecord*>(object->getUserPointer());
  if (!body->compound) return body->solids.empty() ? nullptr : body->solids[0];
  if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) return nullptr;
  return body->solids[childIndex];
}

}  // namespace engine::detail
