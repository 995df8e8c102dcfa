/*
 * Declares the choice of accessory packages and the component that applies it, keeping the objects
 * a zombie could wear apart from those it was actually given.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "core/EnemyPackages.h"
#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "game/zombie/AccessoryEnemy.h"

namespace Game::Zombie {

// A new package needs a name in the ENGINE_ENUM list and a case in ChosenSet; without the case the
// zombie wears nothing.
enum class PackageAccessoriesType : int32_t {
  No = 0,
  Custom = 1,
  Cowboy = 2,
  Cleaner = 3,
  RoadWorker = 4,
  Mechanic = 5,
  Miner = 6,
  Musician = 7,
  Mexican = 8,
  Sheriff = 9,
  Chinese = 10,
};
ENGINE_ENUM(PackageAccessoriesType, No, Custom, Cowboy, Cleaner, RoadWorker, Mechanic, Miner,
            Musician, Mexican, Sheriff, Chinese)

// Puts on the zombie's set of accessories and knocks them off when their limbs are hit.
class AccessoriesController : public engine::Component {
  ENGINE_TYPE(AccessoriesController);

  // Includes accessories that have already been knocked off, so ask IsKnockedOff to tell them
  // apart.
  const std::vector<engine::Ref<AccessoryEnemy>>& Worn() const { return _currentAccessory; }

  void AccessoriesTurnOn();
  void DamageReceived(BaseCore::LimbType limb);
  void AllTearOff();

 private:
  // Null for a zombie that wears nothing.
  const std::vector<BaseCore::AccessoriesType>* ChosenSet() const;

  PackageAccessoriesType _packageAccessories = PackageAccessoriesType::Custom;
  // Read only when the package is Custom; left empty, it gives a zombie without accessories.
  std::vector<BaseCore::AccessoriesType> _packageCustomAccessories;
  std::vector<engine::Ref<AccessoryEnemy>> _allAccessories;
  // A subset of _allAccessories, in the order of the chosen types.
  std::vector<engine::Ref<AccessoryEnemy>> _currentAccessory;
};
ENGINE_REGISTER(AccessoriesController)

}  // namespace Game::Zombie
