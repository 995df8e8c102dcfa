/*
 * Hands out random variation for sounds and keeps a list of groans with their end times, which
 * limits how many may sound together.
 */
#include "game/FightSounds.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace Game {

FightSounds::FightSounds(engine::Scene& scene) : dice_(scene.random().NextUint32()) {}

float FightSounds::Jitter(float variation) {
  return 1.0f + dice_.Range(-variation, variation);
}

bool FightSounds::TryStartGroan(const void* who, double now, double seconds) {
  // Expired groans leave here, and so does the caller's own: with three sounding, one of them its
  // own, two remain and the new one is granted.
  std::erase_if(groans_, [&](const Groan& groan) { return groan.end <= now || groan.who == who; });
  if (static_cast<int>(groans_.size()) >= kMostGroansAtOnce) return false;
  groans_.push_back({who, now + seconds});
  return true;
}

void FightSounds::EndGroan(const void* who) {
  std::erase_if(groans_, [&](const Groan& groan) { return groan.who == who; });
}

int FightSounds::GroansSounding(double now) const {
  return static_cast<int>(
      std::count_if(groans_.begin(), groans_.end(), [&](const Groan& g) { return g.end > now; }));
}

}  // namespace Game
