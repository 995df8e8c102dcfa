#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/LevelRecord.h"
#include "engine/core/result.h"

namespace engine {
class Application;
}

namespace app {

class LevelProgress;

// Where a run ended. The game's parts are missing when the game never got that far (the
// start-up failed, or the player was not created yet).
struct RunSummary {
  int64_t frames = 0;
  double gameTime = 0.0;
  uint64_t seed = 0;
  int levelsStarted = 0;
  int levelsWon = 0;
  int levelsLost = 0;
  int enemiesKilled = 0;
  int shotsFired = 0;
  int criticalHits = 0;
  int limbsTorn = 0;
  int crawlers = 0;

  struct GameState {
    std::string state;
    int catalogueIndex = 0;
    int levelNumber = 0;
    int levelCount = 0;
    int levelLoop = 0;
  };
  std::optional<GameState> game;
  std::optional<std::string> levelName;
  std::optional<int> coins;
  struct PlayerState {
    int health = 0;
    int pathProgress = 0;
  };
  std::optional<PlayerState> player;

  // For tuning the levels: each level and stand as played, and the run's totals.
  std::vector<LevelRecord> levels;
  int damageTaken = 0;
  int adsShown = 0;
  int coinsSpent = 0;
  int purchases = 0;
  // The bot's skill when the bot played.
  std::optional<std::string> botSkill;
  // How many times each sound clip was played, heard or not.
  std::map<std::string, int, std::less<>> soundsPlayed;
};

// Reads the run's state from the application and the game's registry.
RunSummary CollectSummary(engine::Application& app, uint64_t seed, const LevelProgress& levels);

// Missing parts are written as null.
nlohmann::json SummaryJson(const RunSummary& summary);

// Replaces the file in one step, so a reader never sees half a summary.
engine::Status WriteSummary(const RunSummary& summary, const std::filesystem::path& file);

}  // namespace app
