// rig_viewer: the game's zombie rig on a stage, for looking at the rig, its clips and its
// active ragdoll without the game. A row of zombies idles, walks, runs, crawls and attacks in
// place; one is struck on the head every second and a half; one dies and falls limp a second in.
// It runs headless and writes offscreen screenshots:
//
//   rig_viewer --out DIR [--at S]... [--width W] [--height H] [--side] [--assets DIR]
//
// Each --at S writes DIR/rig_<S>s.png at game time S (default 0.5, 2 and 4); --side looks along
// the row from the side instead of from the front.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ViewerStage.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/data/asset_store.h"
#include "engine/physics/marionette.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/window/window.h"

namespace {

struct Options {
  std::filesystem::path out = ".";
  std::filesystem::path assets = GRAVERUN_DEFAULT_ASSETS_DIR;
  std::vector<double> at;
  int width = 960;
  int height = 540;
  bool side = false;
};

int Usage(const char* why) {
  std::fprintf(stderr,
               "rig_viewer: %s\nusage: rig_viewer --out DIR [--at SECONDS]... [--width W] "
               "[--height H] [--side] [--assets DIR]\n",
               why);
  return 2;
}

bool ParsePositive(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end && *end == '\0' && value > 0.0 && value < 3600.0;
}

// The clip each zombie of the row plays, by the animator switch that starts it.
constexpr const char* kRow[] = {"IsIdle",   "IsWalk", "IsRun", "IsCrawl",
                                "IsAttack", "IsWalk", "IsIdle"};
constexpr int kStruck = 5;
constexpr int kFalling = 6;

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--side") {
      options.side = true;
      continue;
    }
    if (i + 1 >= argc) return Usage(("missing value after " + flag).c_str());
    const char* value = argv[++i];
    double number = 0.0;
    if (flag == "--out") {
      options.out = value;
    } else if (flag == "--assets") {
      options.assets = value;
    } else if (flag == "--at" && ParsePositive(value, number)) {
      options.at.push_back(number);
    } else if ((flag == "--width" || flag == "--height") && ParsePositive(value, number) &&
               number <= 4096) {
      (flag == "--width" ? options.width : options.height) = static_cast<int>(number);
    } else {
      return Usage(("bad flag or value: " + flag + " " + value).c_str());
    }
  }
  if (options.at.empty()) options.at = {0.5, 2.0, 4.0};

  engine::WindowOptions windowOptions;
  windowOptions.offscreen = true;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.renderer.assetsFolder = options.assets;
  auto window = engine::Window::Open(windowOptions);
  if (!window) return Usage(window.error().c_str());

  engine::Application app(std::make_unique<engine::FixedTimeSource>(1.0f / 60.0f));
  engine::Scene& scene = app.scene();
  scene.GetSystem<engine::Screen>().SetSize(options.width, options.height);
  engine::AssetStore assets(options.assets);
  auto settings = assets.Load<engine::ProjectSettings>("project_settings.json");
  if (!settings) return Usage(settings.error().c_str());
  if (auto applied = settings.value()->Apply(scene.GetSystem<engine::PhysicsWorld>());
      !applied.ok())
    return Usage(applied.error().c_str());
  auto rig = assets.Template("enemies/rig/humanoid.json");
  if (!rig) return Usage(rig.error().c_str());

  app::BuildViewerStage(scene, assets);

  engine::GameObject& eye = scene.CreateObject("Camera");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.SetFieldOfView(40.0f);
  eye.transform().SetPosition(options.side ? glm::vec3(11.0f, 2.2f, 4.0f)
                                           : glm::vec3(0.0f, 2.2f, 9.0f));
  eye.transform().LookAt(glm::vec3(0.0f, 0.8f, 0.0f));

  std::vector<engine::Marionette*> zombies;
  const int count = static_cast<int>(std::size(kRow));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& zombie = scene.Instantiate(*rig.value());
    zombie.transform().SetPosition(glm::vec3((i - (count - 1) * 0.5f) * 1.3f, 0.0f, 0.0f));
    zombie.transform().SetEulerAngles(glm::vec3(0.0f, i % 2 ? 20.0f : -20.0f, 0.0f));
    for (engine::Animator* animator : zombie.GetComponentsInChildren<engine::Animator>()) {
      animator->SetBool("IsIdle", false);
      animator->SetBool(kRow[i], true);
    }
    zombies.push_back(zombie.GetComponent<engine::Marionette>());
  }

  std::filesystem::create_directories(options.out);
  double lastHit = 0.0;
  double end = 0.0;
  for (double at : options.at)
    end = std::max(end, at);
  std::vector<double> pending = options.at;
  while (!pending.empty() && app.clock().time() <= end + 1.0) {
    app.RunFrame();
    const double now = app.clock().time();
    engine::Marionette* struck = zombies[kStruck];
    if (now - lastHit >= 1.5 && struck) {
      lastHit = now;
      const int head = 2;
      const glm::vec3 at = struck->muscles()[head].body->worldCenterOfMass();
      struck->HitMuscle(head, 10.0f, glm::vec3(0.0f, 0.0f, -9000.0f), at);
    }
    if (now >= 1.0 && zombies[kFalling] &&
        zombies[kFalling]->state() == engine::MarionetteState::Alive) {
      zombies[kFalling]->SetMappingWeight(1.0f);
      zombies[kFalling]->SetState(engine::MarionetteState::Dead);
    }
    for (auto it = pending.begin(); it != pending.end();) {
      if (now + 1e-6 < *it) {
        ++it;
        continue;
      }
      window.value()->renderer().Draw(scene);
      char name[64];
      std::snprintf(name, sizeof name, "rig_%.1fs.png", *it);
      if (auto saved = window.value()->renderer().SaveScreenshot(options.out / name); !saved.ok())
        return Usage(saved.error().c_str());
      std::printf("rig_viewer: %s\n", (options.out / name).string().c_str());
      it = pending.erase(it);
    }
  }
  return 0;
}
