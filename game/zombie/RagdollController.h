#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_merge.h"
#include "game/zombie/BoneLinks.h"

namespace Game::Zombie {

class Enemy;
class EnemyPart;
class Limb;

// The zombie's dismemberable body: its limbs and the parts they own.
class RagdollController : public engine::Component {
  ENGINE_TYPE(RagdollController);

  BoneLinks bones;
  RigidbodyLinks rigidbodyLinks;

  const std::vector<engine::Ref<Limb>>& Limbs() const { return limbs; }
  // Every prepared part, in the order it was prepared.
  const std::vector<engine::Ref<EnemyPart>>& EnemyParts() const { return _enemyParts; }

  // Prepares every part and gives it to its limb; the zombie's skin must be set first. The
  // parts' skinned meshes are then drawn merged, a few draws for the whole body.
  void Initiation();
  // A part comes off the body: it leaves the merged body and draws itself again.
  void LeaveMergedBody(engine::SkinnedMeshRenderer& part);
  // A piece that came off goes on drawing with the body's merged meshes, its own transform as
  // its bone, wherever it flies, until it is freed.
  void MergeLoosePiece(engine::Renderer& piece);
  void CheckListLimbs();
  void ApplyColorDeath();

 private:
  void MergeBody();

  engine::Ref<Enemy> _owner;
  std::vector<engine::Ref<Limb>> limbs;
  std::vector<engine::Ref<EnemyPart>> _enemyParts;
  engine::Ref<engine::SkinnedMeshMerge> _mergedBody;
};
ENGINE_REGISTER(RagdollController)

}  // namespace Game::Zombie
