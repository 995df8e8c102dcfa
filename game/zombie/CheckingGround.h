/*
 * Keeps the latest trigger event as a two-value state: an enter sets Ground, an exit sets Falling,
 * and State() reads the result back.
 */
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"

namespace Game::Zombie {

// Tracks whether its trigger touches anything.
class CheckingGround : public engine::Component {
  ENGINE_TYPE(CheckingGround) {}

  enum class StateGroundType : int32_t { Ground = 0, Falling = 1 };

  StateGroundType State() const { return _state; }

  void OnTriggerEnter(engine::Collider& /*other*/) override { _state = StateGroundType::Ground; }
  void OnTriggerExit(engine::Collider& /*other*/) override { _state = StateGroundType::Falling; }

 private:
  // Falling until the first enter event, so a fresh object does not report ground.
  StateGroundType _state = StateGroundType::Falling;
};
ENGINE_REGISTER(CheckingGround)

}  // namespace Game::Zombie
