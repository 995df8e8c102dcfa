/*
 * Switches a chain of bodies, colliders and joints between held still and hanging free. Awake puts
 * it in the held state and ActivatePhysics undoes each of those steps; both find a link's joint
 * through HangingJoint, the same lookup CheckChain uses, so the joint that was checked is the one
 * switched. The order of _rbBones is the order of the chain, from the body outwards.
 */
#include "game/zombie/Gut.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/joint.h"

namespace Game::Zombie {

namespace {

// The joint a link hangs by: a hinge or character joint on its object (a fixed joint would
// make the chain a rigid stick).
engine::Joint* HangingJoint(const engine::Rigidbody& link) {
  return link.gameObject().FindComponent<engine::Joint>(
      [](const engine::Joint& joint) { return joint.kind() != engine::JointKind::Fixed; });
}

// Null reads as "the world" because a joint without a connected body is anchored there.
std::string NameOf(const engine::Rigidbody* body) {
  return body ? "\"" + body->gameObject().name() + "\"" : "the world";
}

}  // namespace

void Gut::Awake() {
  for (const auto& body : _rbBones)
    if (body) body->SetIsKinematic(true);
  for (const auto& collider : _colliders)
    if (collider) collider->SetEnabled(false);
  SetJointsEnabled(false);
}

void Gut::ActivatePhysics() {
  for (const auto& body : _rbBones)
    if (body) body->SetIsKinematic(false);
  for (const auto& collider : _colliders)
    if (collider) collider->SetEnabled(true);
  // The joints come last, when the links are already dynamic, so no joint connects a link that is
  // still kinematic.
  SetJointsEnabled(true);
}

void Gut::SetJointsEnabled(bool enabled) {
  for (const auto& body : _rbBones)
    if (body)
      if (engine::Joint* joint = HangingJoint(*body)) joint->SetEnabled(enabled);
}

// A velocity change ignores mass, so light and heavy links gain the same speed and the chain sets
// off as one: direction (0, 0, 1) with force 3 adds 3 along z to each.
void Gut::AddForce(glm::vec3 direction, float force) {
  for (const auto& body : _rbBones)
    if (body) body->AddForce(direction * force, engine::ForceMode::VelocityChange);
}

void Gut::CheckChain(engine::LoadContext& context) const {
  const engine::Rigidbody* holder = gameObject().GetComponentInParent<engine::Rigidbody>(true);
  {
    engine::LoadContext::Scope list(context, "_rbBones");
    for (size_t i = 0; i < _rbBones.size(); ++i) {
      engine::LoadContext::Scope entry(context, i);
      const engine::Rigidbody* link = _rbBones[i].Get();
      if (!link) context.Fail("is empty: every link of the gut chain needs its rigid body");
      // Compares with the earlier entries only, which is enough to find each repeat: in the list
      // A, B, A the third entry is reported as link 0 again.
      for (size_t j = 0; j < i; ++j)
        if (_rbBones[j].Get() == link)
          context.Fail("the body of link " + std::to_string(j) + " again");
      // For three links, link 0 must hang from the holder, link 1 from link 0 and link 2 from link
      // 1.
      const engine::Rigidbody* above = i == 0 ? holder : _rbBones[i - 1].Get();
      const std::string wanted = i == 0 ? "the body the guts lie in (" + NameOf(holder) + ")"
                                        : "the link before it (" + NameOf(above) + ")";
      const engine::Joint* joint = HangingJoint(*link);
      if (!joint)
        context.Fail(NameOf(link) + " has no hinge or character joint to hang from " + wanted);
      // The test for a missing `above` matters when the guts lie in no body: a first joint
      // connected to nothing would otherwise equal the null holder and pass.
      if (!above || joint->connectedBody() != above)
        context.Fail(NameOf(link) + " hangs from " + NameOf(joint->connectedBody()) +
                     " instead of from " + wanted);
    }
  }
  engine::LoadContext::Scope list(context, "_colliders");
  for (size_t i = 0; i < _colliders.size(); ++i) {
    engine::LoadContext::Scope entry(context, i);
    const engine::Collider* collider = _colliders[i].Get();
    if (!collider) context.Fail("is empty: list the colliders of the gut chain's links");
    // Looks upwards for the body, so a collider may sit on a child object of its link. A collider
    // from elsewhere is refused because Awake would switch it off along with the chain.
    const engine::Rigidbody* body = collider->GetComponentInParent<engine::Rigidbody>(true);
    const bool onLink = std::any_of(_rbBones.begin(), _rbBones.end(),
                                    [&](const auto& link) { return link.Get() == body; });
    if (!onLink)
      context.Fail("\"" + collider->gameObject().name() + "\" is not on a link of the gut chain");
  }
}

}  // namespace Game::Zombie

namespace Game::Zombie {

void Gut::Reflect(::engine::TypeBuilder<Gut>& type) {
  type.Field("_rbBones", &Gut::_rbBones)
      .Required()
      .Field("_colliders", &Gut::_colliders)
      .Check(&Gut::CheckChain);
}

}  // namespace Game::Zombie
