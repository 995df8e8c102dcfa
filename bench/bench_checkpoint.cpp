// The busiest checkpoint of the shipped levels (the most zombies at one stand), played headless
// by the autoplay bot: every frame of the fight on this one thread, input, physics, ragdolls,
// animation, game logic and UI, without rendering, at 60 frames a second of game time.
//
//   bench_checkpoint [max_fight_seconds] [--render]     (default 120)
//
// With --render every frame of the fight is also drawn by the window renderer offscreen at
// 540 x 960 (Mesa's software renderer on the build machine) and waited for; the draw calls of
// each frame are counted.
//
// The game starts at the level of that stand; the stands before it are cleared without timing
// (their groups fall dead once the player faces them). The timing runs from the moment the
// player stands at the busiest stand until its last zombie is dead, the player is dead, or the
// time runs out. The last line is the median frame.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "game/CheckPointEnemy.h"
#include "game/Player.h"

#if GRAVERUN_HAS_WINDOW
#include "engine/window/gl_renderer.h"
#include "engine/window/window.h"
#endif

namespace {

struct Stand {
  int catalogueIndex = -1;
  std::string level;
  std::string name;
  int zombies = 0;
};

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// Reads the authored files themselves: the stand whose group is the largest, the first of equals.
Stand BusiestStand(const std::filesystem::path& assets) {
  Stand busiest;
  const nlohmann::json catalogue = ReadJson(assets / "settings/levels_data.json");
  const nlohmann::json& entries = catalogue.at("fields").at("_allLevels");
  for (size_t index = 0; index < entries.size(); ++index) {
    const std::string file = entries[index].at("prefab").at("asset");
    const nlohmann::json root = ReadJson(assets / file).at("template");
    for (const nlohmann::json& child : root.at("children")) {
      if (child.value("name", "") != "CheckPoints") continue;
      for (const nlohmann::json& point : child.at("children")) {
        for (const nlohmann::json& component : point.value("components", nlohmann::json::array())) {
          if (component.at("type") != "CheckPointEnemy") continue;
          const int count = static_cast<int>(
              component.at("fields").value("_presetEnemies", nlohmann::json::array()).size());
          if (count <= busiest.zombies) continue;
          busiest = {static_cast<int>(index), root.at("name"), point.at("name"), count};
        }
      }
    }
  }
  return busiest;
}

std::filesystem::path TemporaryDataFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "graverun-checkpoint-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// The saved catalogue position puts the game at the stand's level from the start; the stored
// version must be the game's, or the start-up resets the progress.
void StartAtLevel(const std::filesystem::path& assets, const std::filesystem::path& data,
                  int catalogueIndex) {
  nlohmann::json prefs;
  prefs["version"]["string"] =
      ReadJson(assets / "settings/settings.json").at("fields").at("System").at("Version");
  prefs["Level"]["int"] = catalogueIndex;
  prefs["level_number"]["int"] = catalogueIndex;
  std::ofstream(data / "prefs.json") << prefs.dump(2);
}

Game::CheckPointEnemy* StandHoldingPlayer() {
  Game::Player* player = BaseCore::Controllers::Player.Get();
  if (!player || player->State != BaseCore::StatePlayerType::Aiming) return nullptr;
  auto* stand = dynamic_cast<Game::CheckPointEnemy*>(player->CurrentCheckPoint());
  return stand && stand->AreThereLivingEnemies() ? stand : nullptr;
}

double Percentile(std::vector<double> sorted, double fraction) {
  const size_t at = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  double maxFightSeconds = 120.0;
  bool render = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--render")
      render = true;
    else
      maxFightSeconds = std::atof(argv[i]);
  }
  if (maxFightSeconds <= 0.0) {
    std::fprintf(stderr, "usage: bench_checkpoint [max_fight_seconds > 0] [--render]\n");
    return 2;
  }
#if GRAVERUN_HAS_WINDOW
  std::unique_ptr<engine::Window> offscreen;
  if (render) {
    engine::WindowOptions window;
    window.offscreen = true;
    window.width = 540;
    window.height = 960;
    window.renderer.assetsFolder = GRAVERUN_ASSETS_DIR;
    engine::Result<std::unique_ptr<engine::Window>> opened = engine::Window::Open(window);
    if (!opened) {
      std::fprintf(stderr, "bench_checkpoint: no offscreen renderer: %s\n", opened.error().c_str());
      return 1;
    }
    offscreen = std::move(opened).value();
  }
#else
  if (render) {
    std::fprintf(stderr, "bench_checkpoint: --render needs the window module\n");
    return 2;
  }
#endif
  const std::filesystem::path assets = GRAVERUN_ASSETS_DIR;
  const Stand busiest = BusiestStand(assets);
  if (busiest.zombies == 0) {
    std::fprintf(stderr, "bench_checkpoint: no level has zombies\n");
    return 1;
  }
  const std::filesystem::path data = TemporaryDataFolder();
  if (data.empty()) {
    std::fprintf(stderr, "bench_checkpoint: cannot create a data folder\n");
    return 1;
  }
  StartAtLevel(assets, data, busiest.catalogueIndex);

  app::SessionSetup setup;
  setup.assetsFolder = assets;
  setup.dataFolder = data;
  setup.seed = 1;
  setup.autoplay = true;
  setup.timeSource = std::make_unique<engine::FixedTimeSource>(1.0f / 60);
  engine::Result<std::unique_ptr<app::Session>> started = app::Session::Start(std::move(setup));
  if (!started) {
    std::fprintf(stderr, "bench_checkpoint: the game does not start: %s\n",
                 started.error().c_str());
    return 1;
  }
  engine::Application& application = started.value()->app();
  std::printf("busiest stand: %s of %s, %d zombies\n", busiest.name.c_str(), busiest.level.c_str(),
              busiest.zombies);

  // Walk there, clearing the stands on the way.
  constexpr double kArrivalSeconds = 600.0;
  Game::CheckPointEnemy* stand = nullptr;
  while (application.clock().time() < kArrivalSeconds) {
    application.RunFrame();
    stand = StandHoldingPlayer();
    if (!stand) continue;
    if (stand->gameObject().name() == busiest.name) break;
    stand->KillAllEnemies();
    stand = nullptr;
  }
  if (!stand) {
    std::fprintf(stderr, "bench_checkpoint: the player never stood at %s\n", busiest.name.c_str());
    return 1;
  }

  std::vector<double> frames;
  std::vector<double> drawCalls;
  const double fightStart = application.clock().time();
  const char* ending = "the time ran out";
  while (application.clock().time() - fightStart < maxFightSeconds) {
    const auto before = std::chrono::steady_clock::now();
    application.RunFrame();
#if GRAVERUN_HAS_WINDOW
    if (offscreen) {
      offscreen->renderer().Draw(application.scene());
      offscreen->renderer().Finish();
      drawCalls.push_back(offscreen->renderer().lastFrameDrawCalls());
    }
#endif
    frames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count());
    const Game::Player* player = BaseCore::Controllers::Player.Get();
    if (player && player->State == BaseCore::StatePlayerType::Dead) {
      ending = "the player died";
      break;
    }
    if (!stand->AreThereLivingEnemies()) {
      ending = "every zombie is dead";
      break;
    }
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  std::printf("fight: %zu frames (%.1f s of game time), ended as %s\n", frames.size(),
              application.clock().time() - fightStart, ending);
  std::printf("95th percentile: %.2f ms per frame\n", Percentile(sorted, 0.95));
  std::printf("maximum: %.2f ms per frame\n", sorted.back());
  if (!drawCalls.empty()) {
    std::sort(drawCalls.begin(), drawCalls.end());
    std::printf("draw calls: %.0f median, %.0f maximum per frame\n", Percentile(drawCalls, 0.5),
                drawCalls.back());
  }
  std::printf("busiest checkpoint: %.2f ms per frame (median)\n", Percentile(sorted, 0.5));

  started.value().reset();
  std::error_code error;
  std::filesystem::remove_all(data, error);
  return 0;
}
