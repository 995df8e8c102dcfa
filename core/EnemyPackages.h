/*
 * Defines the accessory kinds and groups them into one list per zombie theme. The lists hold only
 * enum values, not objects, so whoever dresses a zombie has to map each value to the thing it
 * shows.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/enum_table.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// A thing a zombie may wear or carry.
enum class AccessoriesType : int32_t {
  // Numbers are written out so that moving a line does not change a value; 22 is the next free
  // one.
  ChineseHat = 0,
  CowboyHat = 1,
  DrinkCap = 2,
  MacheteHat = 3,
  MexicanHat = 4,
  MinerHat = 5,
  PropellerCap = 6,
  RussianHat = 7,
  TrafficConeHat = 8,
  Mustache = 9,
  Respirator = 10,
  Sunglasses = 11,
  CanL = 12,
  MaracasL = 13,
  PickaxeL = 14,
  PlungerL = 15,
  WrenchL = 16,
  // A separate value from MaracasL, 17 against 13, so a list that names one does not include the
  // other.
  MaracasR = 17,
  CircularSaw = 18,
  Guitar = 19,
  SheriffStar = 20,
  Pan = 21,
};
// Repeats all 22 enumerators, so a new one must be added here too.
ENGINE_ENUM(AccessoriesType, ChineseHat, CowboyHat, DrinkCap, MacheteHat, MexicanHat, MinerHat,
            PropellerCap, RussianHat, TrafficConeHat, Mustache, Respirator, Sunglasses, CanL,
            MaracasL, PickaxeL, PlungerL, WrenchL, MaracasR, CircularSaw, Guitar, SheriffStar, Pan)

// The accessory sets of the themed zombies, one list per package.
struct EnemyPackages {
  ENGINE_TYPE(EnemyPackages);

  // Like the other eight lists, empty until filled.
  std::vector<AccessoriesType> packageCowboy;
  std::vector<AccessoriesType> packageCleaner;
  std::vector<AccessoriesType> packageRoadWorker;
  std::vector<AccessoriesType> packageMechanic;
  std::vector<AccessoriesType> packageMiner;
  std::vector<AccessoriesType> packageMusician;
  std::vector<AccessoriesType> packageMexican;
  std::vector<AccessoriesType> packageSheriff;
  std::vector<AccessoriesType> packageChinese;
};

}  // namespace BaseCore
