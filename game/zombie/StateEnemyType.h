#pragma once

#include <cstdint>

#include "engine/core/enum_table.h"

namespace Game::Zombie {

enum class StateEnemyType : int32_t {
  Default = 0,  // not acting yet, or back from a melee flinch
  Waiting = 1,  // active, waiting for a shot, a blow or the end of a roof fall
  Moving = 2,
  Attacking = 3,
  Falling = 4,  // knocked down, limp, waiting to stand up
  Dead = 5,
  Hit = 6,  // flinching
};
ENGINE_ENUM(StateEnemyType, Default, Waiting, Moving, Attacking, Falling, Dead, Hit)

}  // namespace Game::Zombie
