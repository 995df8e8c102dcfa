/*
 * Picks the stand with the most preset enemies from the level JSON and runs a game up to the fight
 * there. Start does the scan, writes a prefs file into a temporary folder and opens a session on
 * it. WalkToTheStand must then succeed before FightGoesOn can be true, because it sets the
 * checkpoint pointer that FightGoesOn and Ending read. The caller steps the frames of the fight
 * itself through application(). Percentile stands apart and works on any sorted samples.
 */
#include "bench/busiest_checkpoint.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "game/CheckPointEnemy.h"
#include "game/Player.h"

namespace bench {
namespace {

nlohmann::json ReadBenchJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

std::filesystem::path TemporaryDataFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "graverun-checkpoint-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so `pattern` holds the real folder name
  // afterwards. The empty path on failure is what Start tests for.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// The saved catalogue position puts the game at the stand's level from the start; the stored
// version must be the game's, or the start-up resets the progress.
void StartAtLevel(const std::filesystem::path& assets, const std::filesystem::path& data,
                  int catalogueIndex) {
  nlohmann::json prefs;
  prefs["version"]["string"] =
      ReadBenchJson(assets / "settings/settings.json").at("fields").at("System").at("Version");
  prefs["Level"]["int"] = catalogueIndex;
  prefs["level_number"]["int"] = catalogueIndex;
  std::ofstream(data / "prefs.json") << prefs.dump(2);
}

// Null also covers a checkpoint of another kind and a stand whose enemies are all dead, so a stand
// just cleared isn't reported again while the player still aims there.
Game::CheckPointEnemy* StandHoldingPlayer() {
  Game::Player* player = BaseCore::Controllers::Player.Get();
  if (!player || player->State != BaseCore::StatePlayerType::Aiming) return nullptr;
  auto* stand = dynamic_cast<Game::CheckPointEnemy*>(player->CurrentCheckPoint());
  return stand && stand->AreThereLivingEnemies() ? stand : nullptr;
}

bool PlayerIsDead() {
  const Game::Player* player = BaseCore::Controllers::Player.Get();
  return player && player->State == BaseCore::StatePlayerType::Dead;
}

}  // namespace

Stand BusiestStand(const std::filesystem::path& assets) {
  Stand busiest;
  const nlohmann::json catalogue = ReadBenchJson(assets / "settings/levels_data.json");
  const nlohmann::json& entries = catalogue.at("fields").at("_allLevels");
  for (size_t index = 0; index < entries.size(); ++index) {
    const std::string file = entries[index].at("prefab").at("asset");
    const nlohmann::json root = ReadBenchJson(assets / file).at("template");
    for (const nlohmann::json& child : root.at("children")) {
      if (child.value("name", "") != "CheckPoints") continue;
      for (const nlohmann::json& point : child.at("children")) {
        for (const nlohmann::json& component : point.value("components", nlohmann::json::array())) {
          if (component.at("type") != "CheckPointEnemy") continue;
          const int count = static_cast<int>(
              component.at("fields").value("_presetEnemies", nlohmann::json::array()).size());
          // The strict comparison keeps the first of equals: with counts 4, 7, 7 the second stand
          // stays. As the count starts at 0, a stand without preset enemies is never taken, and 0
          // after the scan means none was found.
          if (count <= busiest.zombies) continue;
          busiest = {static_cast<int>(index), root.at("name"), point.at("name"), count};
        }
      }
    }
  }
  return busiest;
}

std::unique_ptr<CheckpointFight> CheckpointFight::Start(const char* program) {
  std::unique_ptr<CheckpointFight> fight(new CheckpointFight);
  fight->program_ = program;
  const std::filesystem::path assets = GRAVERUN_ASSETS_DIR;
  fight->stand_ = BusiestStand(assets);
  if (fight->stand_.zombies == 0) {
    std::fprintf(stderr, "%s: no level has zombies\n", program);
    return nullptr;
  }
  // The folder belongs to `fight` from here on, so a later early return removes it through the
  // destructor.
  fight->data_ = TemporaryDataFolder();
  if (fight->data_.empty()) {
    std::fprintf(stderr, "%s: cannot create a data folder\n", program);
    return nullptr;
  }
  StartAtLevel(assets, fight->data_, fight->stand_.catalogueIndex);

  app::SessionSetup setup;
  setup.assetsFolder = assets;
  setup.dataFolder = fight->data_;
  setup.seed = 1;
  setup.autoplay = true;
  setup.timeSource = std::make_unique<engine::FixedTimeSource>(1.0f / 60);
  engine::Result<std::unique_ptr<app::Session>> started = app::Session::Start(std::move(setup));
  if (!started) {
    std::fprintf(stderr, "%s: the game does not start: %s\n", program, started.error().c_str());
    return nullptr;
  }
  fight->session_ = std::move(started).value();
  return fight;
}

CheckpointFight::~CheckpointFight() {
  // Members are destroyed only after this body, so without the reset the session would still be
  // alive while its data folder is deleted. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  session_.reset();
  std::error_code error;
  if (!data_.empty()) std::filesystem::remove_all(data_, error);
}

bool CheckpointFight::WalkToTheStand() {
  // Measured on the game's clock, not real time: at 1/60 s a frame, about 36,000 frames.
  constexpr double kArrivalSeconds = 600.0;
  engine::Application& app = application();
  while (app.clock().time() < kArrivalSeconds) {
    app.RunFrame();
    Game::CheckPointEnemy* stand = StandHoldingPlayer();
    if (!stand) continue;
    if (stand->gameObject().name() == stand_.name) {
      checkpoint_ = stand;
      return true;
    }
    // Emptying a stand that isn't the target spares the bot that fight; the loop then keeps
    // running frames until the next stand.
    stand->KillAllEnemies();
  }
  std::fprintf(stderr, "%s: the player never stood at %s\n", program_, stand_.name.c_str());
  return false;
}

bool CheckpointFight::FightGoesOn() const {
  return checkpoint_ && !PlayerIsDead() && checkpoint_->AreThereLivingEnemies();
}

const char* CheckpointFight::Ending() const {
  // Death is tested first, so it wins when the last zombie and the player die in the same frame.
  if (PlayerIsDead()) return "the player died";
  if (checkpoint_ && !checkpoint_->AreThereLivingEnemies()) return "every zombie is dead";
  return "the time ran out";
}

double Percentile(const std::vector<double>& sorted, double fraction) {
  // Takes the nearest rank without interpolating: for 10 values and 0.95, 0.95 * 9 + 0.5 = 9.05
  // gives index 9, the largest. `sorted` must not be empty, since size() - 1 would wrap around.
  const size_t at = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace bench
