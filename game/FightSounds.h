#pragma once

#include <vector>

#include "engine/core/scene_system.h"
#include "engine/math/random.h"

namespace engine {
class Scene;
}

namespace Game {

// What the fight's sounds share in a scene: the dice that vary them (which groan, a little
// pitch), seeded once from the game's random source so sounds never shift the game's own
// draws, and the cap on how many zombies groan at once, so a crowd is a few voices rather
// than a wall of them.
class FightSounds : public engine::SceneSystem {
 public:
  static constexpr int kMostGroansAtOnce = 3;
  // Each play is up to this much louder or quieter, so repeats do not grate.
  static constexpr float kVolumeVariation = 0.1f;

  explicit FightSounds(engine::Scene& scene);

  engine::Random& dice() { return dice_; }
  // 1 plus or minus up to `variation`.
  float Jitter(float variation);

  // A groan of `seconds` by `who`, starting at the real time `now`: granted while fewer than
  // kMostGroansAtOnce others still sound. A groan that is cut short is ended with EndGroan.
  bool TryStartGroan(const void* who, double now, double seconds);
  void EndGroan(const void* who);
  int GroansSounding(double now) const;

 private:
  struct Groan {
    const void* who;
    double end;
  };
  std::vector<Groan> groans_;
  engine::Random dice_;
};

}  // namespace Game
