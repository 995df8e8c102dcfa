/*
 * Handles one piece of a zombie's body, from preparation to coming loose. CreatPart must run
 * first, since tearing and attaching ignore a part that was not created. Hits are counted by
 * TryTearOffPart, which hands over to TearOffPart; that frees the piece, takes rigidly attached
 * parts along, tears the other held parts separately and finally tears the dependent limbs.
 * SetAlive is the common end of these paths, where the critical hit and OnDied are reported.
 */
#include "game/zombie/EnemyPart.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/GameSettings.h"
#include "core/Resources.h"
#include "core/Settings.h"
#include "core/SystemSettings.h"
#include "core/VisualSettings.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "game/Level.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/EnemySounds.h"
#include "game/zombie/Limb.h"
#include "game/zombie/Organ.h"
#include "game/zombie/RagdollController.h"

namespace Game::Zombie {

using BaseCore::PartType;

namespace {

constexpr float kSkinShrinkSeconds = 1.3f;

// The application's settings, or the "Settings" resource while the application has none yet.
BaseCore::Settings* CurrentSettings() {
  if (BaseCore::Settings* settings = BaseCore::App::Settings()) return settings;
  return BaseCore::Resources::LoadSettings();
}

void ApplyRenderSettings(engine::Renderer& renderer, const BaseCore::Settings* settings) {
  // Missing settings count as full quality.
  const bool full = !(settings && settings->System.IsSimpleVisual);
  renderer.SetCastShadows(full);
  renderer.SetReceiveShadows(full);
  renderer.SetUseReflectionProbes(full);
  renderer.SetUseLightProbes(false);
  renderer.SetDynamicOcclusion(false);
}

engine::Material* PieceMaterial(BaseCore::MaterialType type, BaseCore::Settings* settings) {
  if (!settings) return nullptr;
  const BaseCore::GameMaterials& materials = settings->Visual.GameMaterials;
  return type == BaseCore::MaterialType::ZombieEyes ? materials.zombieEyesMaterial.Get()
                                                    : materials.zombieBaseColorMaterial.Get();
}

}  // namespace

void EnemyPart::Reflect(engine::TypeBuilder<EnemyPart>& type) {
  type.Field("_parametersCreating", &EnemyPart::_parametersCreating)
      .Field("_force", &EnemyPart::_force)
      .Field("_forceTorque", &EnemyPart::_forceTorque)
      .Field("_layer", &EnemyPart::_layer)
      .Field("_needCreate", &EnemyPart::_needCreate)
      .Field("IsSupportPart", &EnemyPart::IsSupportPart)
      .Field("_maxHits", &EnemyPart::_maxHits)
      .Field("_canTearItOff", &EnemyPart::_canTearItOff)
      .Field("Type", &EnemyPart::Type)
      .Field("IsRibs", &EnemyPart::IsRibs)
      .Field("OwnerType", &EnemyPart::OwnerType)
      .Field("_achievementType", &EnemyPart::_achievementType)
      .Field("Transform", &EnemyPart::Transform)
      .Field("SkinnedMesh", &EnemyPart::SkinnedMesh)
      .Field("_needCollider", &EnemyPart::_needCollider)
      .Field("_isCustomCollider", &EnemyPart::_isCustomCollider)
      .Field("_customColliders", &EnemyPart::_customColliders)
      .Field("RigidlyAttachedParts", &EnemyPart::RigidlyAttachedParts)
      .Field("NotRigidlyAttachedParts", &EnemyPart::NotRigidlyAttachedParts)
      .Field("_dependentLimbs", &EnemyPart::_dependentLimbs)
      .Field("OnInitializationComplete", &EnemyPart::OnInitializationComplete)
      .Field("OnDied", &EnemyPart::OnDied)
      .Operation("ApplyColorDeath", &EnemyPart::ApplyColorDeath)
      .Operation("SetLocalLinks", &EnemyPart::SetLocalLinks);
}

void EnemyPart::SetOwner(Limb* limb) {
  _owner = limb;
}

void EnemyPart::SetLocalLinks() {
  Transform = &transform();
  SkinnedMesh = gameObject().GetComponent<engine::SkinnedMeshRenderer>();
}

void EnemyPart::CreatPart(Enemy& enemy) {
  // Preparing happens once; a later call leaves the piece and its alive state alone.
  if (!_needCreate || _isCreated) return;
  BaseCore::Settings* settings = CurrentSettings();
  _ownerEnemy = &enemy;
  if (engine::SkinnedMeshRenderer* skinned = SkinnedMesh.Get()) {
    if (const engine::Mesh* current = skinned->mesh()) {
      // The enemy supplies its own variant of a mesh under the same name. The first match is
      // taken, and without one the part keeps the mesh it has.
      for (const auto& mesh : enemy.SkinMeshs()) {
        if (mesh && mesh->name() == current->name()) {
          skinned->SetMesh(mesh.Get());
          break;
        }
      }
    }
    ApplyRenderSettings(*skinned, settings);
  }
  // A part with custom colliders asks for none here; EnableCustomColliders switches its own on
  // when it comes loose.
  _piece = engine::FreePiece::Prepare(gameObject(), _needCollider && !_isCustomCollider);
  if (engine::FreePiece* piece = _piece.Get()) {
    if (engine::MeshRenderer* renderer = piece->meshRenderer()) {
      ApplyRenderSettings(*renderer, settings);
      if (engine::Material* material = PieceMaterial(_parametersCreating.materialType, settings))
        renderer->SetSharedMaterial(material);
    }
  }
  _isCreated = true;
  _isAlive = true;
  OnInitializationComplete.Invoke();
}

// With _maxHits of 3, the first two hits return false and the third tears the part off and returns
// true.
bool EnemyPart::TryTearOffPart(bool isAttach) {
  if (!_isCreated || !_isAlive) return false;
  ++_hit;
  if (_hit < _maxHits) return false;
  TearOffPart(isAttach, false);
  return true;
}

void EnemyPart::TearOffPart(bool isAttach, bool compulsory) {
  // A compulsory tear also goes through for a dead part. Activate then does nothing, but the held
  // parts and dependent limbs are still dealt with.
  if (!_isCreated || (!_isAlive && !compulsory)) return;
  if (EnemySounds* sounds = _ownerEnemy && !compulsory ? EnemySounds::Of(*_ownerEnemy) : nullptr)
    sounds->PartTornOff();
  // Has to come before SetAlive(false), because Activate refuses a dead part. A part that can't be
  // torn off stays in place, yet still dies and passes the tearing on.
  if (_canTearItOff) Activate(nullptr);
  engine::Transform& self = transform();
  // Copies: tearing the held parts may reach back into these lists through their owners.
  const std::vector<engine::Ref<EnemyPart>> attached = RigidlyAttachedParts;
  // These are fastened to this piece and travel with it, while the held parts below each come off
  // by themselves.
  for (const auto& part : attached)
    if (part && part->IsAlive()) part->AttachTo(self);
  const std::vector<engine::Ref<EnemyPart>> held = NotRigidlyAttachedParts;
  for (const auto& part : held)
    if (part && part->IsAlive()) part->TearOffPart(isAttach, false);
  if (_canTearItOff) Discard();
  // Marked dead before the limbs go, so that Enemy::IsComingOff can already see the loss when they
  // are reported. It also stops a tear that leads back here from running again.
  SetAlive(false);
  const std::vector<engine::Ref<Limb>> limbs = _dependentLimbs;
  for (const auto& limb : limbs)
    if (limb && limb->IsAlive()) limb->TearOffLimb(true);
}

// Moves the part from the merged body to a loose piece. The death colour is applied before
// MergeWithBody, so the renderer handed over already has its final material.
void EnemyPart::Activate(engine::Transform* parent) {
  if (!_isCreated || !_isAlive) return;
  _isActive = true;
  // Loose pieces go under the level's Runtime transform and not under the zombie; without a level
  // the parent stays null.
  if (!parent) {
    Level* level = BaseCore::Controllers::Level.Get();
    parent = level ? level->Runtime.Get() : nullptr;
  }
  LeaveMergedBody();
  if (_piece) _piece->ComeOff(parent, _layer);
  EnableCustomColliders();
  ApplyColorDeath();
  MergeWithBody();
}

void EnemyPart::LeaveMergedBody() {
  Enemy* enemy = _ownerEnemy.Get();
  RagdollController* body = enemy ? enemy->Ragdoll.Get() : nullptr;
  if (body && SkinnedMesh) body->LeaveMergedBody(*SkinnedMesh);
}

void EnemyPart::MergeWithBody() {
  Enemy* enemy = _ownerEnemy.Get();
  RagdollController* body = enemy ? enemy->Ragdoll.Get() : nullptr;
  engine::MeshRenderer* renderer = _piece ? _piece->meshRenderer() : nullptr;
  if (body && renderer) body->MergeLoosePiece(*renderer);
}

void EnemyPart::EnableCustomColliders() {
  if (!_needCollider || !_isCustomCollider) return;
  for (const auto& collider : _customColliders)
    if (collider) collider->SetEnabled(true);
}

void EnemyPart::Discard() {
  if (!_piece) return;
  engine::Random& dice = random();
  engine::PieceThrow how;
  // The upward range starts above zero, so a positive force throws the piece up. With a _force of
  // 10 it gets between -2 and 2 sideways and between 0.1 and 3 upward.
  how.velocity =
      glm::vec3(dice.Range(-0.2f, 0.2f), dice.Range(0.01f, 0.3f), dice.Range(-0.2f, 0.2f)) * _force;
  how.angularVelocity =
      glm::vec3(dice.Range(-1.0f, 1.0f), dice.Range(-1.0f, 1.0f), dice.Range(-1.0f, 1.0f)) *
      _forceTorque;
  _piece->Throw(how);
  if (Type == PartType::Skin) _piece->ShrinkAway(kSkinShrinkSeconds);
}

// Called on a part whose holder is being torn off. An organ that can drop out comes loose with a
// default throw; anything else is fastened to the holder's piece. Either way the part ends up
// dead.
void EnemyPart::AttachTo(engine::Transform& parent) {
  Organ* organ = gameObject().GetComponent<Organ>();
  if (organ && organ->CanDropOut()) {
    Activate(nullptr);
    if (_piece) _piece->Throw({});
  } else if (_isCreated && _isAlive) {
    _isActive = true;
    LeaveMergedBody();
    if (_piece) _piece->FastenTo(parent, _layer);
    EnableCustomColliders();
    ApplyColorDeath();
    MergeWithBody();
  }
  SetAlive(false);
}

void EnemyPart::SetAlive(bool alive) {
  // Only the change from alive to dead is reported, so a compulsory tear of a dead part doesn't
  // raise OnDied again.
  const bool dies = _isAlive && !alive;
  _isAlive = alive;
  if (!dies) return;
  Enemy* enemy = _ownerEnemy.Get();
  // The hit count shows whether the part was shot off or merely went along with another. With
  // _maxHits of 2, a part torn away after one hit earns nothing; neither does damage that came
  // from an object.
  if (_achievementType != BaseCore::AchievementType::Not && _hit >= _maxHits && enemy &&
      !enemy->IsTakeDamageFromAnObject)
    enemy->CheckAchievement(_achievementType);
  OnDied.Invoke();
}

void EnemyPart::ApplyColorDeath() {
  const BaseCore::GameSettings* game = BaseCore::App::GameSettings();
  if (!game || !game->IsApplyColorDeath || _isApplyColorDeath) return;
  // The part may be asked for its death colour more than once; the flag makes later calls return
  // early.
  _isApplyColorDeath = true;
  const BaseCore::VisualSettings* visual = BaseCore::App::VisualSettings();
  if (!visual) return;
  engine::Color color;
  switch (Type) {
    case PartType::Skin:
    case PartType::Neck:
      color = visual->ColorOfDeadPartsSkin;
      break;
    case PartType::Bone:
    case PartType::Ribs:
      color = visual->ColorOfDeadPartsBone;
      break;
    default:
      return;
  }
  engine::SkinnedMeshRenderer* skinned = SkinnedMesh.Get();
  if (!skinned) return;
  engine::Material& material = skinned->material();
  material.SetColor("_Color", color);
  material.SetTexture("_MainTex", "");
  // The loose piece has its own renderer, which takes over the recoloured material in place of the
  // one set in CreatPart.
  if (_piece && _piece->meshRenderer()) _piece->meshRenderer()->SetSharedMaterial(&material);
}

}  // namespace Game::Zombie
