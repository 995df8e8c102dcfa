// prop_viewer: the breakable props and a barrel chain on a stage, for looking at them without
// the game. At one second the television, the fridge, the washing machine, the table and the
// closet are hit and the first of a row of barrels among zombies is set off. It runs headless
// and writes offscreen screenshots:
//
//   prop_viewer --out DIR [--at S]... [--width W] [--height H] [--assets DIR]
//
// Each --at S writes DIR/props_<S>s.png at game time S (default 0.9, 1.1, 1.5 and 3).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ViewerStage.h"
#include "core/App.h"
#include "core/Controllers.h"
#include "core/Settings.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/data/asset_store.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/window/window.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/ObjectGettingDamage.h"
#include "game/props/ExplosionBarrel.h"

namespace {

// Also reports failures after parsing, such as an asset that does not load, so these print the
// usage text and give exit code 2 as well.
int Usage(const char* why) {
  std::fprintf(stderr,
               "prop_viewer: %s\nusage: prop_viewer --out DIR [--at SECONDS]... [--width W] "
               "[--height H] [--assets DIR]\n",
               why);
  return 2;
}

// The whole text must be a number: "12x" stops strtod at the x and is refused. An empty text ends
// at once but yields 0, which the range check turns away, as it does NaN. `value` is overwritten
// even when the result is false.
bool ParsePositive(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end && *end == '\0' && value > 0.0 && value < 3600.0;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = ".";
  std::filesystem::path assetsFolder = GRAVERUN_DEFAULT_ASSETS_DIR;
  std::vector<double> at;
  int width = 960;
  int height = 540;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Each flag here takes a value, so a flag in last place is an error whatever its name.
    if (i + 1 >= argc) return Usage(("missing value after " + flag).c_str());
    const char* value = argv[++i];
    double number = 0.0;
    if (flag == "--out") {
      out = value;
    } else if (flag == "--assets") {
      assetsFolder = value;
    } else if (flag == "--at" && ParsePositive(value, number)) {
      at.push_back(number);
    } else if ((flag == "--width" || flag == "--height") && ParsePositive(value, number) &&
               number <= 4096) {
      (flag == "--width" ? width : height) = static_cast<int>(number);
    } else {
      // A known flag with a refused number also ends up here, since the number is checked as part
      // of each branch's condition: "--at 0" is reported as a bad flag or value.
      return Usage(("bad flag or value: " + flag + " " + value).c_str());
    }
  }
  if (at.empty()) at = {0.9, 1.1, 1.5, 3.0};

  engine::WindowOptions windowOptions;
  windowOptions.offscreen = true;
  windowOptions.width = width;
  windowOptions.height = height;
  windowOptions.renderer.assetsFolder = assetsFolder;
  auto window = engine::Window::Open(windowOptions);
  if (!window) return Usage(window.error().c_str());

  // Every frame advances the clock by a sixtieth of a second however long drawing takes, so the
  // speed of the machine does not shift the moments shown.
  engine::Application app(std::make_unique<engine::FixedTimeSource>(1.0f / 60.0f));
  engine::Scene& scene = app.scene();
  // The scene's screen gets the size of the offscreen window, so both work with the same
  // dimensions.
  scene.GetSystem<engine::Screen>().SetSize(width, height);
  engine::AssetStore assets(assetsFolder);
  auto project = assets.Load<engine::ProjectSettings>("project_settings.json");
  if (!project) return Usage(project.error().c_str());
  // The physics settings go in before the stage and the props create any colliders or bodies.
  if (auto applied = project.value()->Apply(scene.GetSystem<engine::PhysicsWorld>()); !applied.ok())
    return Usage(applied.error().c_str());
  auto settings = assets.Load<BaseCore::Settings>("settings/settings.json");
  if (!settings) return Usage(settings.error().c_str());
  // Only the settings are supplied; the other arguments stay null or empty, as the viewer sets up
  // nothing for them.
  BaseCore::App::Init(nullptr, nullptr, nullptr, {}, settings.value(), nullptr, nullptr, nullptr);
  auto& game = scene.CreateObject("GameController").AddComponent<Game::GameController>();
  game.IsInitiation = true;
  // Switched off before the first frame; the object is there to be found through
  // BaseCore::Controllers.
  game.SetEnabled(false);
  BaseCore::Controllers::Game = &game;
  auto& level = scene.CreateObject("Level").AddComponent<Game::Level>();
  level.Runtime = &scene.CreateObject("Runtime", &level.transform()).transform();
  // Both controllers are registered before the first prop is instantiated, so code in the props
  // can already look them up.
  BaseCore::Controllers::Level = &level;

  app::BuildViewerStage(scene, assets);
  engine::GameObject& eye = scene.CreateObject("Camera");
  eye.AddComponent<engine::Camera>().SetFieldOfView(50.0f);
  eye.transform().SetPosition(glm::vec3(0.0f, 2.6f, -7.5f));
  eye.transform().LookAt(glm::vec3(0.0f, 0.8f, 1.0f));

  std::vector<engine::Ref<Game::ObjectGettingDamage>> hit;
  // Puts a copy of the asset's template into the scene, turned by `yaw` degrees about the vertical
  // axis. A file that does not load is reported and gives null; the viewer then carries on without
  // that object, so callers that use the result must test it.
  const auto place = [&](const std::string& file, glm::vec3 position,
                         float yaw) -> engine::GameObject* {
    auto original = assets.Template(file);
    if (!original) {
      std::fprintf(stderr, "prop_viewer: %s\n", original.error().c_str());
      return nullptr;
    }
    engine::GameObject& copy = scene.Instantiate(*original.value());
    copy.transform().SetPosition(position);
    copy.transform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    return &copy;
  };
  const std::pair<const char*, glm::vec3> broken[] = {
      {"props/television.json", {-4.0f, 0.0f, 0.0f}},
      {"props/fridge.json", {-2.5f, 0.0f, 0.5f}},
      {"props/washing_machine.json", {-1.2f, 0.0f, 0.0f}},
      {"props/table.json", {2.5f, 0.0f, -0.5f}},
      {"props/closet.json", {4.3f, 0.0f, 0.8f}}};
  // Only props that loaded are added, and each entry is tested again before it is damaged.
  for (const auto& [file, position] : broken)
    if (engine::GameObject* prop = place(file, position, 180.0f))
      hit.emplace_back(prop->GetComponent<Game::ObjectGettingDamage>());
  std::vector<engine::Ref<Game::ExplosionBarrel>> barrels;
  // The barrels stand 1.6 apart at x = 0.6, 2.2 and 3.8, with the row of walkers 1.5 behind them.
  for (int i = 0; i < 3; ++i)
    if (engine::GameObject* barrel =
            place("props/barrel.json", glm::vec3(0.6f + 1.6f * i, 0.0f, 4.0f), 0.0f))
      barrels.emplace_back(barrel->GetComponent<Game::ExplosionBarrel>());
  for (int i = 0; i < 3; ++i)
    place("enemies/zombie_walker.json", glm::vec3(0.0f + 1.8f * i, 0.0f, 5.5f), 180.0f);
  place("enemies/zombie_bomber.json", glm::vec3(-2.5f, 0.0f, 4.5f), 180.0f);
  // The boxes alternate between two heights: i = 0 to 3 gives y = 0.28, 0.83, 0.28 and 0.83, at x
  // = -0.2, 0.1, 0.4 and 0.7.
  for (int i = 0; i < 4; ++i)
    place("props/box_small.json", glm::vec3(-0.2f + 0.3f * i, 0.28f + 0.55f * (i % 2), 2.5f), 0.0f);

  // A folder that already exists is fine; missing parents are created too.
  std::filesystem::create_directories(out);
  // The latest time asked for, as the --at flags may come in any order.
  double end = 0.0;
  for (double when : at)
    end = std::max(end, when);
  bool triggered = false;
  std::vector<double> pending = at;
  // Ends once every screenshot is taken. The limit of one second past the last time keeps the loop
  // finite: with the default times it gives up after 4 seconds.
  while (!pending.empty() && app.clock().time() <= end + 1.0) {
    app.RunFrame();
    const double now = app.clock().time();
    // The flag makes this happen once, on the first frame at or past one second. The damage comes
    // before the screenshots of the same frame.
    if (!triggered && now >= 1.0) {
      triggered = true;
      for (const auto& prop : hit)
        if (prop) prop->TakeDamage(50.0f, glm::vec3(0.0f, 0.0f, 1.0f));
      if (!barrels.empty() && barrels.front())
        barrels.front()->TakeDamage(50.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    }
    // Goes through the whole list each frame, since several times can fall due together and they
    // need not be sorted.
    for (auto it = pending.begin(); it != pending.end();) {
      if (app.clock().unscaledTime() + 1e-6 < *it) {
        ++it;
        continue;
      }
      // Drawing happens only for a screenshot; other frames just advance the game.
      window.value()->renderer().Draw(scene);
      char name[64];
      // The name keeps one decimal, so a time of 3 gives props_3.0s.png.
      std::snprintf(name, sizeof name, "props_%.1fs.png", *it);
      if (auto saved = window.value()->renderer().SaveScreenshot(out / name); !saved.ok())
        return Usage(saved.error().c_str());
      std::printf("prop_viewer: %s\n", (out / name).string().c_str());
      // erase returns the element after the removed one, so the loop must not advance the iterator
      // itself.
      it = pending.erase(it);
    }
  }
  return 0;
}
