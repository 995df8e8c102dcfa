#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

class Collider;
class GameObject;
class MeshRenderer;
class Renderer;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;

// How a piece is thrown: its body turns dynamic and takes these at once.
struct PieceThrow {
  float mass = 0.0f;                // kilograms; 0 keeps the body's mass
  glm::vec3 velocity{0.0f};         // velocity change, whatever the mass
  glm::vec3 angularVelocity{0.0f};  // angular velocity change, radians per second
  glm::vec3 impulse{0.0f};          // at the centre of mass
  glm::vec3 torque{0.0f};           // an angular impulse
};

// A part of a body that comes off as a rigid piece at run time: a torn limb, a chunk of skin.
//
// Prepare once, while the body is whole. The part's object carries a SkinnedMeshRenderer (or a
// MeshRenderer, which then stays the one that draws it) and gets:
// - a MeshRenderer with the same mesh or primitive, materials and switches, disabled while the
//   skinned renderer shows the part;
// - unless asked not to, a collider fitted to the mesh, disabled: a convex MeshCollider for a
//   mesh asset, its hull built ahead over the next frames; a box, sphere or capsule for a
//   primitive;
// - a kinematic Rigidbody, disabled too, so a waiting piece costs the physics world nothing.
//
// Coming off places the object where the skinned mesh draws the part now, so nothing jumps.
// Everything added is an ordinary component of the object: destroying the piece, its parent or
// the body it came from (also from inside a contact message) leaves nothing behind.
class FreePiece : public Component {
  ENGINE_TYPE(FreePiece) {}

  // Prepares the part on `object`, which must carry a renderer; a second call returns the piece
  // already prepared. Null when the object has no renderer.
  static FreePiece* Prepare(GameObject& object, bool withCollider = true);

  bool cameOff() const { return cameOff_; }
  // What Prepare set up; null once freed (the body of a piece fastened to another is removed).
  Renderer* sourceRenderer() const { return source_.Get(); }
  MeshRenderer* meshRenderer() const { return meshRenderer_.Get(); }
  Collider* collider() const { return collider_.Get(); }
  Rigidbody* rigidbody() const { return rigidbody_.Get(); }

  // Comes off: the object keeps where the part is drawn now, goes under `parent` (null: the
  // top of the scene) and onto `layer`; the skinned renderer is hidden and the mesh renderer
  // shown; the collider and the still kinematic body are enabled. Nothing once it came off.
  void ComeOff(Transform* parent, int layer);
  // The body turns dynamic and takes the throw. A piece that has not come off does first, at
  // the top of the scene on its object's layer.
  void Throw(const PieceThrow& how);
  // Comes off as a child of `piece` (another piece, or any moving object) and moves with it:
  // its own body is removed, so its collider becomes part of the body `piece` belongs to.
  // Nothing once it came off.
  void FastenTo(Transform& piece, int layer);
  // Shrinks the object to nothing over `duration` seconds of game time, easing in, and then
  // destroys it.
  void ShrinkAway(float duration);

 private:
  void TakeOff(Transform* parent, int layer, bool keepBody);

  Ref<Renderer> source_;
  Ref<MeshRenderer> meshRenderer_;
  Ref<Collider> collider_;
  Ref<Rigidbody> rigidbody_;
  bool cameOff_ = false;
};
ENGINE_REGISTER(FreePiece)

}  // namespace engine
