#pragma once

#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace Game {

// Counters of the player's history come from the preference store, which a player's own data
// folder can hold anything in. These keep them inside the range the game can count in, and say
// so when a stored value was out of it.

// `value` + 1, or `value` itself once it reaches `max` (with a warning naming `name`).
inline int IncrementSaturated(int value, int max, std::string_view name) {
  if (value < max) return value + 1;
  engine::LogWarning(std::string(name) + " stays at " + std::to_string(max) +
                     ": it cannot count any higher");
  return max;
}

// `value` inside [min, max]; a value outside becomes `fallback` (inside the range), with a
// warning naming `name`.
inline int KeptInRange(int value, int min, int max, int fallback, std::string_view name) {
  if (value >= min && value <= max) return value;
  engine::LogWarning("stored " + std::string(name) + " " + std::to_string(value) + " is outside " +
                     std::to_string(min) + ".." + std::to_string(max) + "; using " +
                     std::to_string(fallback));
  return fallback;
}

}  // namespace Game
