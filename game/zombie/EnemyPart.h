#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/free_piece.h"
#include "engine/render/renderer.h"
#include "game/zombie/ParametersForCreatingPiece.h"

namespace Game::Zombie {

class Enemy;
class Limb;

// One separately skinned piece of the zombie's body. Prepared once as a hidden, kinematic free
// piece; torn off, it is shown by its own renderer and falls or flies away, taking the parts
// fastened to it and letting the parts it held fall out.
class EnemyPart : public engine::Component {
  ENGINE_TYPE(EnemyPart);

  bool IsSupportPart = false;
  BaseCore::PartType Type = BaseCore::PartType::Skin;
  bool IsRibs = false;
  BaseCore::LimbType OwnerType = BaseCore::LimbType::Hips;
  engine::Ref<engine::Transform> Transform;
  engine::Ref<engine::SkinnedMeshRenderer> SkinnedMesh;
  std::vector<engine::Ref<EnemyPart>> RigidlyAttachedParts;
  std::vector<engine::Ref<EnemyPart>> NotRigidlyAttachedParts;
  engine::BoundEvent OnInitializationComplete;
  engine::BoundEvent OnDied;

  bool NeedCreate() const { return _needCreate; }
  bool IsCreated() const { return _isCreated; }
  // Has come off the body.
  bool IsActive() const { return _isActive; }
  // Still on the body.
  bool IsAlive() const { return _isAlive; }
  bool IsCanDamaged() const { return _isCreated && _isAlive && !_isActive; }
  int Hits() const { return _hit; }
  Limb* Owner() const { return _owner.Get(); }
  void SetOwner(Limb* limb);
  engine::FreePiece* Piece() const { return _piece.Get(); }

  void SetLocalLinks();
  void CreatPart(Enemy& enemy);
  // Counts a hit; true when it tore the part off.
  bool TryTearOffPart(bool isAttach);
  void TearOffPart(bool isAttach, bool compulsory);
  // Fastens the part to a torn piece, or lets it fall out when it is an organ nothing holds.
  void AttachTo(engine::Transform& parent);
  void ApplyColorDeath();

 private:
  void Activate(engine::Transform* parent);
  // Off the body, the part's skinned mesh is drawn by its own renderer, not the merged body's.
  void LeaveMergedBody();
  // Off the body, the piece's rigid mesh goes on drawing with the body's merged meshes.
  void MergeWithBody();
  void Discard();
  void SetAlive(bool alive);
  void EnableCustomColliders();

  ParametersForCreatingPiece _parametersCreating;
  float _force = 3.0f;
  float _forceTorque = 500.0f;
  int _layer = 9;
  bool _needCreate = true;
  int _maxHits = 2;
  int _hit = 0;
  bool _canTearItOff = true;
  BaseCore::AchievementType _achievementType = BaseCore::AchievementType::Not;
  bool _needCollider = true;
  bool _isCustomCollider = false;
  std::vector<engine::Ref<engine::Collider>> _customColliders;
  std::vector<engine::Ref<Limb>> _dependentLimbs;

  engine::Ref<engine::FreePiece> _piece;
  engine::Ref<Enemy> _ownerEnemy;
  engine::Ref<Limb> _owner;
  bool _isApplyColorDeath = false;
  bool _isCreated = false;
  bool _isActive = false;
  bool _isAlive = false;
};
ENGINE_REGISTER(EnemyPart)

}  // namespace Game::Zombie
