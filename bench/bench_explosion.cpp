// A chain of ten explosive barrels among five zombies in a furnished room, headless, through
// the application loop at 60 frames a second: the frame times before the chain, the frame it
// goes off in and the frames after it (pieces flying, zombies falling apart, the slow motion).
// Prints what the chain's frame is made of, the median and maximum frame times around it, what
// the chain left of the zombies (limbs torn off, pieces lying on the floor), how high a barrel
// throws a zombie standing 1 m from it, and as its last line the worst frame.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Settings.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/result.h"
#include "engine/data/asset_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/free_piece.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "engine/physics/rigidbody.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/props/ExplosionBarrel.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/Limb.h"
#include "game/zombie/RagdollController.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBarrels = 10;
constexpr int kZombies = 5;
// At 60 frames a second this is one second of game time before the chain, and the next constant is
// three seconds after it.
constexpr int kFramesBefore = 60;
constexpr int kFramesAfter = 180;

double Ms(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes a copy, since sorting would destroy the order of the frames. The list must not be empty;
// with an even count the upper of the two middle values is returned, so 60 frames give the 31st
// smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The list must not be empty, because the end iterator would then be dereferenced.
double Max(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

// Unwraps a loaded asset or ends the program with the name of what failed, so callers can use the
// reference without a check.
template <class T>
T& Loaded(engine::Result<T*> result, const std::string& what) {
  if (!result.ok()) {
    std::fprintf(stderr, "bench_explosion: %s: %s\n", what.c_str(), result.error().c_str());
    std::exit(1);
  }
  return *result.value();
}

// How high the hips of walkers standing 1 m from a barrel fly when it goes off, in a scene of
// their own: a floor, and six barrels far apart, each with a zombie on a different side of it
// (each blast draws its own lift): the lowest and the highest of their peaks.
constexpr int kLoneBarrels = 6;

struct Peaks {
  float lowest = 0.0f;
  float highest = 0.0f;
};

Peaks LoneBarrelThrow(engine::AssetStore& assets) {
  engine::Application app(std::make_unique<engine::FixedTimeSource>(1.0f / 60.0f));
  engine::Scene& scene = app.scene();
  // The chain's game and level are done with; this scene has neither slow motion nor a game.
  BaseCore::Controllers::Game = nullptr;
  if (!Loaded(assets.Load<engine::ProjectSettings>("project_settings.json"), "project settings")
           .Apply(scene.GetSystem<engine::PhysicsWorld>())
           .ok())
    std::exit(1);
  auto& level = scene.CreateObject("Level").AddComponent<Game::Level>();
  level.Runtime = &scene.CreateObject("Runtime", &level.transform()).transform();
  BaseCore::Controllers::Level = &level;
  engine::GameObject& floor = scene.CreateObject("Floor");
  floor.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
  floor.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(200.0f, 1.0f, 30.0f));
  std::vector<Game::ExplosionBarrel*> barrels;
  std::vector<engine::Transform*> hips;
  for (int i = 0; i < kLoneBarrels; ++i) {
    const glm::vec3 at(-75.0f + 30.0f * i, 0.0f, 0.0f);
    engine::GameObject& barrel =
        scene.Instantiate(Loaded(assets.Template("props/barrel.json"), "props/barrel.json"));
    barrel.transform().SetPosition(at);
    barrels.push_back(barrel.GetComponent<Game::ExplosionBarrel>());
    engine::GameObject& zombie = scene.Instantiate(
        Loaded(assets.Template("enemies/zombie_walker.json"), "enemies/zombie_walker.json"));
    const float side = 1.05f * static_cast<float>(i);
    zombie.transform().SetPosition(at + glm::vec3(std::sin(side), 0.0f, std::cos(side)));
    hips.push_back(zombie.transform().Find("Ragdoll/Hips"));
    if (!hips.back()) std::exit(1);
  }
  app.RunFrames(60);
  for (Game::ExplosionBarrel* barrel : barrels)
    barrel->TakeDamage(10.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  std::vector<float> peaks(hips.size(), 0.0f);
  for (int frame = 0; frame < 180; ++frame) {
    app.RunFrame();
    for (size_t i = 0; i < hips.size(); ++i)
      peaks[i] = std::max(peaks[i], hips[i]->position().y);
  }
  BaseCore::Controllers::Level = nullptr;
  return {*std::min_element(peaks.begin(), peaks.end()),
          *std::max_element(peaks.begin(), peaks.end())};
}

}  // namespace

int main() {
  engine::AssetStore assets(GRAVERUN_ASSETS_DIR);
  engine::Application app(std::make_unique<engine::FixedTimeSource>(1.0f / 60.0f));
  engine::Scene& scene = app.scene();
  auto project = assets.Load<engine::ProjectSettings>("project_settings.json");
  if (engine::Status applied =
          Loaded(project, "project settings").Apply(scene.GetSystem<engine::PhysicsWorld>());
      !applied.ok())
    return 1;
  BaseCore::Settings& settings =
      Loaded(assets.Load<BaseCore::Settings>("settings/settings.json"), "settings");
  BaseCore::App::Init(nullptr, nullptr, nullptr, {}, &settings, nullptr, nullptr, nullptr);
  auto& game = scene.CreateObject("GameController").AddComponent<Game::GameController>();
  game.IsInitiation = true;
  game.SetEnabled(false);
  BaseCore::Controllers::Game = &game;
  auto& level = scene.CreateObject("Level").AddComponent<Game::Level>();
  level.Runtime = &scene.CreateObject("Runtime", &level.transform()).transform();
  BaseCore::Controllers::Level = &level;

  // The room: a floor, three walls and its furniture.
  const auto block = [&](const char* name, glm::vec3 at, glm::vec3 size) {
    engine::GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(at);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
  };
  block("Floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(30.0f, 1.0f, 30.0f));
  block("Wall_Left", glm::vec3(-6.5f, 2.0f, 0.0f), glm::vec3(1.0f, 4.0f, 30.0f));
  block("Wall_Right", glm::vec3(6.5f, 2.0f, 0.0f), glm::vec3(1.0f, 4.0f, 30.0f));
  block("Wall_Back", glm::vec3(0.0f, 2.0f, 9.0f), glm::vec3(14.0f, 4.0f, 1.0f));
  const auto place = [&](const std::string& file, glm::vec3 at) -> engine::GameObject& {
    engine::GameObject& copy = scene.Instantiate(Loaded(assets.Template(file), file));
    copy.transform().SetPosition(at);
    return copy;
  };
  const char* furniture[] = {"props/fridge.json",          "props/television.json",
                             "props/washing_machine.json", "props/closet.json",
                             "props/table.json",           "props/box_crate.json",
                             "props/box_small.json",       "props/box_small.json"};
  int slot = 0;
  for (const char* file : furniture) {
    const float side = slot % 2 ? 4.3f : -4.3f;
    place(file, glm::vec3(side, slot >= 6 ? 0.3f : 0.0f, -4.0f + 2.2f * (slot / 2)));
    ++slot;
  }
  std::vector<Game::ExplosionBarrel*> barrels;
  for (int i = 0; i < kBarrels; ++i)
    barrels.push_back(
        place("props/barrel.json", glm::vec3(-4.0f + 0.9f * i, 0.0f, 1.5f + (i % 2) * 0.6f))
            .GetComponent<Game::ExplosionBarrel>());
  for (int i = 0; i < kZombies; ++i)
    place("enemies/zombie_walker.json", glm::vec3(-3.0f + 1.5f * i, 0.0f, 3.5f));
  app.RunFrames(60);

  std::vector<double> before;
  for (int i = 0; i < kFramesBefore; ++i) {
    const Clock::time_point start = Clock::now();
    app.RunFrame();
    before.push_back(Ms(Clock::now() - start));
  }

  // The chain goes off inside one frame, from a hit during the frame's updates.
  const size_t objectsBefore = scene.objectCount();
  const Clock::time_point chainStart = Clock::now();
  barrels.front()->TakeDamage(10.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  const double chain = Ms(Clock::now() - chainStart);
  const size_t objectsAfterChain = scene.objectCount();
  const Clock::time_point frameStart = Clock::now();
  app.RunFrame();
  const double chainFrame = chain + Ms(Clock::now() - frameStart);

  std::vector<double> after;
  for (int i = 0; i < kFramesAfter; ++i) {
    const Clock::time_point start = Clock::now();
    app.RunFrame();
    after.push_back(Ms(Clock::now() - start));
  }
  const int standing =
      static_cast<int>(scene.FindObjectsOfType<Game::ExplosionBarrel>(true).size());
  int limbsTorn = 0;
  int limbs = 0;
  for (Game::Zombie::Enemy* zombie : scene.FindObjectsOfType<Game::Zombie::Enemy>(true)) {
    if (!zombie->Ragdoll) continue;
    for (const auto& limb : zombie->Ragdoll->Limbs()) {
      ++limbs;
      if (limb && !limb->IsAlive()) ++limbsTorn;
    }
  }
  // Torn skin shrinks away within a second and a half: what still lies about is flesh on bone.
  int piecesLying = 0;
  for (engine::FreePiece* piece : scene.FindObjectsOfType<engine::FreePiece>(true))
    if (piece->cameOff() && piece->rigidbody()) ++piecesLying;

  std::vector<double> around = before;
  around.push_back(chainFrame);
  around.insert(around.end(), after.begin(), after.end());
  const std::vector<double> first(after.begin(), after.begin() + 30);
  std::printf("barrels left standing: %d of %d\n", standing, kBarrels);
  std::printf("objects: %zu before, %zu after the blasts (effects, loose pieces)\n", objectsBefore,
              objectsAfterChain);
  std::printf("before the chain:  median %.2f ms, max %.2f ms (%d frames)\n", Median(before),
              Max(before), kFramesBefore);
  std::printf("the chain's frame: %.2f ms = blasts %.2f ms + the frame's loop %.2f ms\n",
              chainFrame, chain, chainFrame - chain);
  std::printf("30 frames after:   median %.2f ms, max %.2f ms\n", Median(first), Max(first));
  std::printf("around the chain:  median %.2f ms, max %.2f ms (%zu frames)\n", Median(around),
              Max(around), around.size());
  std::printf("the chain tore off %d of the %d zombies' %d limbs; %d pieces lie about\n", limbsTorn,
              kZombies, limbs, piecesLying);
  const Peaks peaks = LoneBarrelThrow(assets);
  std::printf("%d zombies 1 m from a barrel: hips peak %.2f to %.2f m\n", kLoneBarrels,
              peaks.lowest, peaks.highest);
  std::printf("explosion frame: %.2f ms (max)\n", Max(around));
  return 0;
}
