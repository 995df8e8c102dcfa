/*
 * Turns part of a body into a loose rigid piece. Prepare adds the renderer, collider and body the
 * piece may need, disabled, and keeps references to them; TakeOff later enables them and puts the
 * object where the part was drawn. ComeOff and FastenTo both lead into TakeOff, the first keeping
 * the body and the second removing it, and cameOff_ lets only one of these calls through. Throw
 * makes the piece come off by itself when it has not yet.
 */
#include "engine/physics/free_piece.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// Flat primitives get a slab this thick, so they still collide.
constexpr float kSlab = 0.01f;

// A collider of the primitive's size (see PrimitiveMesh); a cylinder collides as a capsule.
Collider* AddPrimitiveCollider(GameObject& object, PrimitiveMesh primitive) {
  switch (primitive) {
    case PrimitiveMesh::None:
      return nullptr;
    case PrimitiveMesh::Box:
      return &object.AddComponent<BoxCollider>();
    case PrimitiveMesh::Sphere:
      return &object.AddComponent<SphereCollider>();
    case PrimitiveMesh::Capsule:
    case PrimitiveMesh::Cylinder:
      return &object.AddComponent<CapsuleCollider>();
    case PrimitiveMesh::Plane: {
      auto& box = object.AddComponent<BoxCollider>();
      // The plane lies in XZ and is thin along Y; the quad below stands in XY and is thin along Z.
      box.SetSize({10.0f, kSlab, 10.0f});
      return &box;
    }
    case PrimitiveMesh::Quad: {
      auto& box = object.AddComponent<BoxCollider>();
      box.SetSize({1.0f, 1.0f, kSlab});
      return &box;
    }
  }
  return nullptr;
}

// The local scale that gives `worldScale` under `parent`; an axis the parent flattens keeps 1.
glm::vec3 ScaleUnder(const Transform* parent, glm::vec3 worldScale) {
  if (!parent) return worldScale;
  const glm::vec3 parentScale = parent->lossyScale();
  // A world scale of (1, 1, 1) under a parent of (2, 4, 0) gives (0.5, 0.25, 1): the zero axis is
  // skipped, not divided by.
  glm::vec3 local(1.0f);
  for (int axis = 0; axis < 3; ++axis)
    if (std::abs(parentScale[axis]) > 1e-6f) local[axis] = worldScale[axis] / parentScale[axis];
  return local;
}

void CopyDrawing(const Renderer& from, Renderer& to) {
  if (from.primitive() != PrimitiveMesh::None)
    to.SetPrimitive(from.primitive());
  else
    to.SetMesh(from.mesh());
  to.SetSharedMaterials(from.sharedMaterials());
  to.SetCastShadows(from.castShadows());
  to.SetReceiveShadows(from.receiveShadows());
  to.SetUseLightProbes(from.useLightProbes());
  to.SetUseReflectionProbes(from.useReflectionProbes());
  to.SetDynamicOcclusion(from.dynamicOcclusion());
}

}  // namespace

FreePiece* FreePiece::Prepare(GameObject& object, bool withCollider) {
  if (FreePiece* prepared = object.GetComponent<FreePiece>()) return prepared;
  Renderer* source = object.GetComponent<SkinnedMeshRenderer>();
  MeshRenderer* meshRenderer = nullptr;
  if (source) {
    meshRenderer = &object.AddComponent<MeshRenderer>();
    CopyDrawing(*source, *meshRenderer);
    meshRenderer->SetEnabled(false);
  } else {
    meshRenderer = object.GetComponent<MeshRenderer>();
    // Nothing has been added yet at this point, so an object without a renderer is left as it was.
    if (!meshRenderer) return nullptr;
    // Source and drawing renderer are now the same one, and TakeOff finds no skinned renderer to
    // hide.
    source = meshRenderer;
  }

  Collider* collider = nullptr;
  if (withCollider) {
    if (source->primitive() != PrimitiveMesh::None) {
      collider = AddPrimitiveCollider(object, source->primitive());
    } else if (source->mesh()) {
      auto& meshCollider = object.AddComponent<MeshCollider>();
      meshCollider.SetMesh(source->mesh());
      // While the body is whole, not in the frame the part comes off.
      meshCollider.BuildHullAhead();
      collider = &meshCollider;
    }
    if (collider) collider->SetEnabled(false);
  }

  auto& rigidbody = object.AddComponent<Rigidbody>();
  rigidbody.SetIsKinematic(true);
  rigidbody.SetEnabled(false);

  auto& piece = object.AddComponent<FreePiece>();
  piece.source_ = Ref<Renderer>(source);
  piece.meshRenderer_ = Ref<MeshRenderer>(meshRenderer);
  piece.collider_ = Ref<Collider>(collider);
  piece.rigidbody_ = Ref<Rigidbody>(&rigidbody);
  return &piece;
}

void FreePiece::TakeOff(Transform* parent, int layer, bool keepBody) {
  cameOff_ = true;
  Transform& own = transform();
  // The pose is read before the renderer is hidden and the parent changes. A skinned part is drawn
  // where its skinning puts it, which need not be the object's own transform.
  WorldPose pose{own.position(), own.rotation(), own.lossyScale()};
  auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(source_.Get());
  if (skinned) pose = skinned->RigidPose();

  gameObject().SetLayer(layer);
  if (skinned) skinned->SetEnabled(false);
  if (MeshRenderer* renderer = meshRenderer_.Get()) renderer->SetEnabled(true);

  own.SetParent(parent, true);
  own.SetPositionAndRotation(pose.position, pose.rotation);
  own.SetLocalScale(ScaleUnder(parent, pose.scale));

  Rigidbody* body = rigidbody_.Get();
  if (keepBody) {
    if (body) body->SetEnabled(true);
  } else if (body) {
    scene().Destroy(*body);
    // Cleared at once, so a later Throw on a fastened piece finds no body and does nothing.
    rigidbody_ = Ref<Rigidbody>();
  }
  if (Collider* collider = collider_.Get()) collider->SetEnabled(true);
}

void FreePiece::ComeOff(Transform* parent, int layer) {
  if (cameOff_) return;
  TakeOff(parent, layer, true);
}

void FreePiece::FastenTo(Transform& piece, int layer) {
  if (cameOff_) return;
  TakeOff(&piece, layer, false);
}

void FreePiece::Throw(const PieceThrow& how) {
  if (!cameOff_) ComeOff(nullptr, gameObject().layer());
  Rigidbody* body = rigidbody_.Get();
  if (!body) return;
  // Mass goes first because the impulses depend on it, and the body must be dynamic before forces
  // can move it. With a mass of 2, a velocity of (0, 3, 0) and an impulse of (0, 4, 0) together
  // add 3 + 4 / 2 = 5 upward.
  if (how.mass > 0.0f) body->SetMass(how.mass);
  body->SetIsKinematic(false);
  body->AddForce(how.velocity, ForceMode::VelocityChange);
  body->AddTorque(how.angularVelocity, ForceMode::VelocityChange);
  body->AddForce(how.impulse, ForceMode::Impulse);
  body->AddTorque(how.torque, ForceMode::Impulse);
}

void FreePiece::ShrinkAway(float duration) {
  GameObject& object = gameObject();
  // The callback holds a Ref instead of a plain pointer, so an object destroyed before the tween
  // ends is found null and left alone.
  Ref<GameObject> target(&object);
  // InQuad squares the elapsed fraction: halfway through, 0.25 of the shrink is done and the
  // object still has 0.75 of its starting scale.
  scene()
      .GetSystem<Tweens>()
      .Scale(transform(), 0.0f, duration)
      .SetEase(Ease::InQuad)
      .OnComplete([target] {
        if (GameObject* done = target.Get()) done->scene().Destroy(*done);
      });
}

}  // namespace engine
