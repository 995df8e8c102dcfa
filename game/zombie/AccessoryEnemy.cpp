/*
 * Takes one accessory from worn to fallen. PutOn shows it with its colliders off, and KnockOff
 * detaches it, gives it a body and turns the colliders on. The fall is final, as nothing here
 * clears _isCreatePhysics.
 */
#include "game/zombie/AccessoryEnemy.h"

#include <algorithm>

#include "core/Controllers.h"
#include "engine/core/game_object.h"
#include "game/Level.h"

namespace Game::Zombie {

namespace {

constexpr float kLooseMass = 0.01f;

}  // namespace

// With an empty list no limb hit counts, and only a direct KnockOff makes the accessory fall.
bool AccessoryEnemy::TakesDamageFrom(BaseCore::LimbType limb) const {
  return std::find(_takeDamageFrom.begin(), _takeDamageFrom.end(), limb) != _takeDamageFrom.end();
}

void AccessoryEnemy::SetColliders(bool enabled) {
  for (const auto& collider : _colliders)
    if (collider) collider->SetEnabled(enabled);
}

void AccessoryEnemy::PutOn() {
  SetColliders(false);
  gameObject().SetActive(true);
}

void AccessoryEnemy::KnockOff() {
  // Keeps a repeated hit from adding a second body to the same object.
  if (_isCreatePhysics || gameObject().GetComponent<engine::Rigidbody>()) return;
  _isCreatePhysics = true;
  Level* level = BaseCore::Controllers::Level.Get();
  // Leaves the zombie's hierarchy so the accessory stops following the body; without a level it
  // gets no parent at all.
  transform().SetParent(level ? level->Runtime.Get() : nullptr, true);
  engine::Rigidbody& body = gameObject().AddComponent<engine::Rigidbody>();
  body.SetMass(kLooseMass);
  _rigidbody = &body;
  SetColliders(true);
}

}  // namespace Game::Zombie

namespace Game::Zombie {

void AccessoryEnemy::Reflect(::engine::TypeBuilder<AccessoryEnemy>& type) {
  type.Field("Type", &AccessoryEnemy::Type)
      .Field("_takeDamageFrom", &AccessoryEnemy::_takeDamageFrom)
      .Field("_colliders", &AccessoryEnemy::_colliders);
}

}  // namespace Game::Zombie
