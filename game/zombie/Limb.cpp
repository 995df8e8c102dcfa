/*
 * Passes damage on a limb to the parts it consists of, and the loss of the limb to its zombie.
 * _partsTakingDamage drives this: hits tear parts out of it, and once it is empty CheckLimbDie
 * ends the limb and tells the owner. Losing a support part takes the rest along, as CarriedAwayBy
 * fastens the remaining parts, and those of the limbs down the _child chain, to the torn piece.
 * Initiation must come before AddPart, because it clears both part lists.
 */
#include "game/zombie/Limb.h"

#include <algorithm>

#include "core/App.h"
#include "core/Const.h"
#include "core/LogicSettings.h"
#include "engine/math/random.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/Gore.h"
#include "game/zombie/RagdollController.h"

namespace Game::Zombie {

namespace {

constexpr int kMeleePasses = 5;
constexpr float kRibsLift = 50.0f;
constexpr float kDieMassDelaySeconds = 2.0f;
constexpr float kObjectDamageLockSeconds = 0.2f;
constexpr int kWallHits = 10;

}  // namespace

void Limb::Reflect(engine::TypeBuilder<Limb>& type) {
  type.Field("Type", &Limb::Type)
      .Field("_achievementType", &Limb::_achievementType)
      .Field("Rigidbody", &Limb::Rigidbody)
      .Field("Collider", &Limb::Collider)
      .Field("Joint", &Limb::Joint)
      .Field("_dieMass", &Limb::_dieMass)
      .Field("_psBlood", &Limb::_psBlood)
      .Field("_turnOffEffectAtDeath", &Limb::_turnOffEffectAtDeath)
      .Field("_child", &Limb::_child)
      .Field("_owner", &Limb::_owner);
}

glm::vec3 Limb::Position() const {
  return Rigidbody ? Rigidbody->position() : transform().position();
}

// _forcePush keeps its earlier value when there are no logic settings or no preset for this limb's
// type.
void Limb::Initiation(Enemy& owner) {
  _owner = &owner;
  _isAlive = true;
  _partsFull.clear();
  _partsTakingDamage.clear();
  if (const BaseCore::LogicSettings* logic = BaseCore::App::LogicSettings())
    if (const BaseCore::LimbPreset* preset = logic->GetLimbPresetByType(Type))
      _forcePush = preset->ForcePush;
}

void Limb::AddPart(EnemyPart& part) {
  _partsFull.emplace_back(&part);
  // Organs are left out of the parts that take damage, so they neither get picked for a hit nor
  // keep the limb alive.
  if (part.Type != BaseCore::PartType::Organ) _partsTakingDamage.emplace_back(&part);
  part.SetOwner(this);
}

// Harmless for a part already gone from the list, which happens when CarriedAwayBy has removed a
// support part before its caller does. _partsFull keeps the part.
void Limb::RemovePart(EnemyPart& part) {
  std::erase_if(_partsTakingDamage, [&](const auto& ref) { return ref.Get() == &part; });
}

void Limb::DropDeadParts() {
  std::erase_if(_partsTakingDamage, [](const auto& part) { return !part || !part->IsAlive(); });
}

// A melee blow makes five passes, a shot one. The first pass hits the given part, if there is one,
// and each later pass a random part that is left. The owner hears of the damage once, after the
// passes.
void Limb::TakeDamage(float damage, glm::vec3 direction, const DamageFromMelee* damageFromMelee,
                      EnemyPart* part) {
  glm::vec3 push = direction * _forcePush;
  const int passes = damageFromMelee ? kMeleePasses : 1;
  // Kept while the passes run: the zombie may destroy this limb's object in its reaction.
  const engine::Ref<Limb> self = this;
  engine::Ref<EnemyPart> given = part;
  for (int pass = 0; pass < passes; ++pass) {
    if (!_partsTakingDamage.empty()) {
      if (!given)
        given = _partsTakingDamage[static_cast<size_t>(
            random().Range(0, static_cast<int>(_partsTakingDamage.size())))];
      EnemyPart* hit = given.Get();
      if (hit && hit->TryTearOffPart(false)) {
        if (hit->IsSupportPart) CarriedAwayBy(*hit);
        RemovePart(*hit);
        if (hit->Type == BaseCore::PartType::Neck && _owner)
          _owner->CheckAchievement(_achievementType);
        if (hit->IsRibs) {
          // The lift is added without normalizing, so it outweighs the shot: direction (0, 0, 1)
          // becomes (0, 50, 1). The owner's TakeDamage below receives this changed direction too.
          direction.y += kRibsLift;
          push = direction * _forcePush;
        }
      }
      given = nullptr;
    }
    // Tearing one part off can take others with it, so the dead ones must go before CheckLimbDie
    // asks whether the list is empty.
    DropDeadParts();
    CheckLimbDie(false);
  }
  Enemy* owner = _owner.Get();
  if (!owner || !self) return;
  if (damageFromMelee) {
    owner->TakeDamageFromMelee(*this, damage, *damageFromMelee);
    return;
  }
  owner->TakeDamage(*this, damage, direction);
  // Tested again because the owner's reaction just above may have destroyed this limb.
  if (self && Rigidbody) Rigidbody->AddForce(push, engine::ForceMode::Impulse);
}

// The stump is null when, for example, the limb has no joint to a parent body; there is then
// nothing to merge.
void Limb::MergeStump(engine::GameObject* stump) {
  Enemy* owner = _owner.Get();
  RagdollController* body = owner ? owner->Ragdoll.Get() : nullptr;
  if (!stump || !body) return;
  for (engine::MeshRenderer* cap : stump->GetComponentsInChildren<engine::MeshRenderer>())
    body->MergeLoosePiece(*cap);
}

// The stump is placed first, while the joint that gives its parent body is still enabled;
// AttachLimb ends in CheckLimbDie, which can switch that joint off. The support leaves the list
// before AttachLimb so that it is not fastened to itself.
void Limb::CarriedAwayBy(EnemyPart& support) {
  if (Gore* gore = Gore::In(scene())) MergeStump(gore->StumpOf(*this));
  RemovePart(support);
  engine::Transform& piece = support.transform();
  AttachLimb(piece);
  // The walk stops at the first dead limb: with A holding B and B holding C, tearing A takes both,
  // but if B is already dead C is not reached.
  for (Limb* limb = _child.Get(); limb && limb->IsAlive(); limb = limb->_child.Get())
    limb->AttachLimb(piece);
}

void Limb::AttachLimb(engine::Transform& piece) {
  // Works on a copy, because RemovePart erases from the list while the loop is running.
  const std::vector<engine::Ref<EnemyPart>> parts = _partsTakingDamage;
  for (const auto& part : parts) {
    if (!part || !part->IsAlive()) continue;
    part->AttachTo(piece);
    RemovePart(*part);
  }
  CheckLimbDie(true);
}

// Without a support part nothing is torn here: dead parts are dropped, and the limb dies only if
// none remain.
void Limb::TearOffLimb(bool isAttach) {
  auto support = std::find_if(_partsTakingDamage.begin(), _partsTakingDamage.end(),
                              [](const auto& part) { return part && part->IsSupportPart; });
  if (support != _partsTakingDamage.end()) {
    // Held by its own reference, since CarriedAwayBy erases from the list and leaves the iterator
    // invalid.
    const engine::Ref<EnemyPart> part = *support;
    part->TearOffPart(true, false);
    CarriedAwayBy(*part);
  }
  DropDeadParts();
  CheckLimbDie(isAttach);
}

// True whenever no part that takes damage is left. `isAttach` means the limb goes along with a
// torn piece, in which case its blood effect stays off.
bool Limb::CheckLimbDie(bool isAttach) {
  if (!_partsTakingDamage.empty()) return false;
  for (const auto& effect : _turnOffEffectAtDeath)
    if (effect)
      if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Stop();
  if (_psBlood && !isAttach) _psBlood->SetActive(true);
  _isAlive = false;
  // The collider doubles as a mark of the first death: once it is off, a repeated call does not
  // start the mass routine again.
  if (Collider && Collider->enabled()) {
    Collider->SetEnabled(false);
    StartRoutine(SetDieMassLater());
  }
  LeaveTheBody();
  if (Enemy* owner = _owner.Get()) owner->BodyLimbWasDestroyed(Type, isAttach);
  return true;
}

void Limb::LeaveTheBody() {
  Enemy* owner = _owner.Get();
  engine::Marionette* marionette = owner ? owner->Marionette.Get() : nullptr;
  // The muscle is released for each limb type, before the early return, so dead hips or a dead
  // chest are no longer driven either.
  if (marionette && Rigidbody) marionette->ReleaseMuscle(marionette->MuscleIndex(*Rigidbody));
  // The hips and the chest carry the rest of the body and what it wears; losing either ends the
  // zombie, whose remains still hang from them.
  if (Type == BaseCore::LimbType::Hips || Type == BaseCore::LimbType::Chest) return;
  if (Joint) Joint->SetEnabled(false);
  if (Rigidbody) Rigidbody->SetEnabled(false);
}

engine::Routine Limb::SetDieMassLater() {
  co_await engine::WaitSeconds(kDieMassDelaySeconds);
  // The body may have been destroyed during the wait, so it is tested only now.
  if (Rigidbody) Rigidbody->SetMass(_dieMass);
}

void Limb::TakeDamageFromAnObject(int count) {
  Enemy* owner = _owner.Get();
  // The flag sits on the owner and is shared by its limbs, so when several strike a wall together
  // only the first one's hits count until the lock ends.
  if (!owner || owner->IsTakeDamageFromAnObject) return;
  owner->IsTakeDamageFromAnObject = true;
  // Each try draws a part anew, so several of the hits can fall on the same one.
  for (int i = 0; i < count; ++i) {
    if (_partsTakingDamage.empty()) continue;
    const engine::Ref<EnemyPart> part = _partsTakingDamage[static_cast<size_t>(
        random().Range(0, static_cast<int>(_partsTakingDamage.size())))];
    if (!part || !part->TryTearOffPart(false)) continue;
    if (part->IsSupportPart) CarriedAwayBy(*part);
    RemovePart(*part);
  }
  if (gameObject().activeInHierarchy()) StartRoutine(ClearObjectDamageLater());
}

engine::Routine Limb::ClearObjectDamageLater() {
  co_await engine::WaitSeconds(kObjectDamageLockSeconds);
  if (Enemy* owner = _owner.Get()) owner->IsTakeDamageFromAnObject = false;
}

void Limb::OnCollisionEnter(const engine::Collision& collision) {
  Enemy* owner = _owner.Get();
  if (!owner || !owner->IsTakeDamageFromWalls() || !collision.collider) return;
  if (collision.collider->gameObject().CompareTag(BaseCore::Const::TAG_WALL))
    TakeDamageFromAnObject(kWallHits);
}

}  // namespace Game::Zombie
