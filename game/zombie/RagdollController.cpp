/*
 * Readies a zombie's body for dismemberment and keeps its merged drawing in step as parts come
 * off. Initiation sets up the limbs, hands them their parts, then merges the renderers;
 * LeaveMergedBody and MergeLoosePiece later move single renderers out of and into that merge.
 */
#include "game/zombie/RagdollController.h"

#include "engine/core/game_object.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/Limb.h"

namespace Game::Zombie {

void RagdollController::Reflect(engine::TypeBuilder<RagdollController>& type) {
  type.Field("_owner", &RagdollController::_owner)
      .Field("bones", &RagdollController::bones)
      .Field("rigidbodyLinks", &RagdollController::rigidbodyLinks)
      .Field("limbs", &RagdollController::limbs);
}

void RagdollController::Initiation() {
  Enemy* owner = _owner.Get();
  if (!owner) return;
  for (const auto& limb : limbs)
    if (limb) limb->Initiation(*owner);
  _enemyParts.clear();
  for (EnemyPart* part : gameObject().GetComponentsInChildren<EnemyPart>()) {
    if (!part->NeedCreate()) continue;
    part->CreatPart(*owner);
    // The first limb of the part's type takes it, so a second limb of that type gets nothing here.
    // A part that matches no limb is still listed below and gets the death colour.
    for (const auto& limb : limbs) {
      if (limb && limb->Type == part->OwnerType) {
        limb->AddPart(*part);
        break;
      }
    }
    _enemyParts.emplace_back(part);
  }
  MergeBody();
}

void RagdollController::MergeBody() {
  std::vector<engine::Renderer*> parts;
  for (EnemyPart* part : gameObject().GetComponentsInChildren<EnemyPart>(true))
    if (engine::SkinnedMeshRenderer* renderer = part->SkinnedMesh.Get()) parts.push_back(renderer);
  // What rides on the bones rigidly (guts, hats, tools) joins the merged body too; a torn piece's
  // own renderer is still off here and joins when the piece comes off.
  for (engine::MeshRenderer* renderer :
       gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    parts.push_back(renderer);
  if (parts.empty()) return;
  // Merging again reuses the component instead of adding a second one.
  if (!_mergedBody) _mergedBody = &gameObject().AddComponent<engine::SkinnedMeshMerge>();
  _mergedBody->Merge(parts);
}

void RagdollController::LeaveMergedBody(engine::SkinnedMeshRenderer& part) {
  // Without a merge, as when the body had no renderers, this does nothing.
  if (engine::SkinnedMeshMerge* merged = _mergedBody.Get()) merged->Release(part);
}

void RagdollController::MergeLoosePiece(engine::Renderer& piece) {
  if (engine::SkinnedMeshMerge* merged = _mergedBody.Get()) merged->Take(piece);
}

void RagdollController::CheckListLimbs() {
  // Empty references go too, tested first so that IsAlive is not called through them.
  std::erase_if(limbs, [](const auto& limb) { return !limb || !limb->IsAlive(); });
}

void RagdollController::ApplyColorDeath() {
  for (const auto& part : _enemyParts)
    if (part) part->ApplyColorDeath();
}

}  // namespace Game::Zombie
