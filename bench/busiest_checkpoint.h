#pragma once

// The busiest checkpoint of the shipped levels (the most zombies at one stand), reached by the
// autoplay bot in a fresh game, for the benches that measure that fight.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"

namespace Game {
class CheckPointEnemy;
}

namespace bench {

struct Stand {
  int catalogueIndex = -1;
  std::string level;
  std::string name;
  int zombies = 0;
};

// Reads the authored files themselves: the stand whose group is the largest, the first of equals.
Stand BusiestStand(const std::filesystem::path& assets);

// A game started at the stand's level, seed 1, autoplay, 60 frames a second of game time, on its
// own temporary data folder, which it removes when it ends.
class CheckpointFight {
 public:
  // Null with the reason printed to stderr (prefixed by `program`) when the game cannot start.
  static std::unique_ptr<CheckpointFight> Start(const char* program);
  ~CheckpointFight();

  const Stand& stand() const { return stand_; }
  engine::Application& application() { return session_->app(); }
  // Plays on, clearing the stands on the way, until the player stands at the busiest one; false
  // (printed) when the player never gets there.
  bool WalkToTheStand();
  // The fight at the stand goes on: its zombies live and the player does not.
  bool FightGoesOn() const;
  // Why the fight stopped, once FightGoesOn is false.
  const char* Ending() const;

 private:
  CheckpointFight() = default;

  const char* program_ = "";
  Stand stand_;
  std::filesystem::path data_;
  std::unique_ptr<app::Session> session_;
  Game::CheckPointEnemy* checkpoint_ = nullptr;
};

// The value at `fraction` (0 to 1) of the sorted values.
double Percentile(const std::vector<double>& sorted, double fraction);

}  // namespace bench
