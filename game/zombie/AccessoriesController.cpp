/*
 * Picks a zombie's accessory set, puts on the matching objects and later knocks them off.
 * ChosenSet turns the package setting into a list of types, AccessoriesTurnOn matches it against
 * _allAccessories and records the result in _currentAccessory, and both damage calls work on that
 * record. AccessoriesTurnOn therefore has to run before hits can have any effect.
 */
#include "game/zombie/AccessoriesController.h"

#include "core/App.h"
#include "core/LogicSettings.h"

namespace Game::Zombie {

// Returns a pointer into this component or into the shared logic settings, not a copy, so callers
// should use it at once. No and Custom are settled first because they do not need those settings.
const std::vector<BaseCore::AccessoriesType>* AccessoriesController::ChosenSet() const {
  if (_packageAccessories == PackageAccessoriesType::No) return nullptr;
  if (_packageAccessories == PackageAccessoriesType::Custom) return &_packageCustomAccessories;
  const BaseCore::LogicSettings* logic = BaseCore::App::LogicSettings();
  if (!logic) return nullptr;
  const BaseCore::EnemyPackages& packages = logic->EnemyPackages;
  switch (_packageAccessories) {
    case PackageAccessoriesType::Cowboy:
      return &packages.packageCowboy;
    case PackageAccessoriesType::Cleaner:
      return &packages.packageCleaner;
    case PackageAccessoriesType::RoadWorker:
      return &packages.packageRoadWorker;
    case PackageAccessoriesType::Mechanic:
      return &packages.packageMechanic;
    case PackageAccessoriesType::Miner:
      return &packages.packageMiner;
    case PackageAccessoriesType::Musician:
      return &packages.packageMusician;
    case PackageAccessoriesType::Mexican:
      return &packages.packageMexican;
    case PackageAccessoriesType::Sheriff:
      return &packages.packageSheriff;
    case PackageAccessoriesType::Chinese:
      return &packages.packageChinese;
    // Reached only by a value outside the enum, since No and Custom returned above.
    default:
      return nullptr;
  }
}

void AccessoriesController::AccessoriesTurnOn() {
  const std::vector<BaseCore::AccessoriesType>* chosen = ChosenSet();
  if (!chosen) return;
  // Only forgets the earlier set; it does not hide or drop those objects.
  _currentAccessory.clear();
  for (BaseCore::AccessoriesType type : *chosen) {
    for (const auto& accessory : _allAccessories) {
      if (!accessory || accessory->Type != type) continue;
      accessory->PutOn();
      _currentAccessory.push_back(accessory);
      // The first object of the type wins, so further ones of that type stay as they are. A type
      // with no matching object is passed over silently.
      break;
    }
  }
}

void AccessoriesController::DamageReceived(BaseCore::LimbType limb) {
  // Fallen accessories stay in the list, and a second hit on the same limb reaches them again;
  // KnockOff ignores the repeat.
  for (const auto& accessory : _currentAccessory)
    if (accessory && accessory->TakesDamageFrom(limb)) accessory->KnockOff();
}

void AccessoriesController::AllTearOff() {
  for (const auto& accessory : _currentAccessory)
    if (accessory) accessory->KnockOff();
}

}  // namespace Game::Zombie

namespace Game::Zombie {

// _currentAccessory is left out because AccessoriesTurnOn fills it at run time.
void AccessoriesController::Reflect(::engine::TypeBuilder<AccessoriesController>& type) {
  type.Field("_packageAccessories", &AccessoriesController::_packageAccessories)
      .Field("_packageCustomAccessories", &AccessoriesController::_packageCustomAccessories)
      .Field("_allAccessories", &AccessoriesController::_allAccessories);
}

}  // namespace Game::Zombie
