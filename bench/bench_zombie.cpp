// The frame cost of the game's zombies (assets/enemies/zombie_walker.json), through the
// application loop at one 0.02 s step per frame: one zombie walking, one knocked down and
// lying, one blown apart and dying, and ten walking together; then the zombie lab
// (assets/scenes/zombie_lab.json, its ten kinds coming for the dummy and hitting it), alone and
// with a shotgun hit on a living limb every fifth frame. Prints the median frame time of each
// case in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/App.h"
#include "core/Settings.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/result.h"
#include "engine/data/asset_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/EnemyMover.h"
#include "game/zombie/Limb.h"
#include "game/zombie/RagdollController.h"
#include "game/zombie/ZombieLab.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kFrames = 150;
constexpr const char* kWalker = "enemies/zombie_walker.json";

// Takes seconds and returns milliseconds. It needs at least one value, so the callers must run at
// least one frame. With 150 frames it picks index 75, the exact middle.
double MedianMs(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2] * 1000.0;
}

// Ends the process on a failure, so the code after a call can use the loaded value without testing
// it again.
void Check(const engine::Status& status) {
  if (status.ok()) return;
  std::fprintf(stderr, "bench_zombie: %s\n", status.error().c_str());
  std::exit(1);
}

struct Scene {
  // Loads the assets, installs the settings through App::Init before any zombie is created, and
  // then warms up. When it returns the zombies have been told to walk and have had 50 frames to do
  // so, so Run does not time the start.
  explicit Scene(engine::AssetStore& assets, int zombies)
      : app(std::make_unique<engine::FixedTimeSource>(kStep)) {
    app.clock().SetFixedDeltaTime(kStep);
    engine::Scene& scene = app.scene();
    auto project = assets.Load<engine::ProjectSettings>("project_settings.json");
    Check(project.ok() ? project.value()->Apply(scene.GetSystem<engine::PhysicsWorld>())
                       : engine::Status::Failure(project.error()));
    auto settings = assets.Load<BaseCore::Settings>("settings/settings.json");
    Check(settings.ok() ? engine::Status() : engine::Status::Failure(settings.error()));
    auto walker = assets.Template(kWalker);
    Check(walker.ok() ? engine::Status() : engine::Status::Failure(walker.error()));
    BaseCore::App::Init(nullptr, nullptr, nullptr, {}, settings.value(), nullptr, nullptr, nullptr);
    engine::GameObject& ground = scene.CreateObject("Ground");
    ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(200.0f, 1.0f, 200.0f));
    target = &scene.CreateObject("Target").transform();
    target->SetPosition(glm::vec3(0.0f, 0.0f, 100.0f));
    for (int i = 0; i < zombies; ++i) {
      engine::GameObject& copy = scene.Instantiate(*walker.value());
      // A single zombie stands at x = 0, as 1 / 2 is 0 in integers. Ten stand from -7.5 to 6.0,
      // 1.5 m apart.
      copy.transform().SetPosition(glm::vec3((i - zombies / 2) * 1.5f, 0.0f, 0.0f));
      enemies.push_back(copy.GetComponent<Game::Zombie::Enemy>());
    }
    // The zombies get a few frames of the loop before they are given a target and told to move.
    app.RunFrames(5);
    for (Game::Zombie::Enemy* enemy : enemies) {
      enemy->Mover()->SetTarget(target);
      enemy->BeginMovement();
    }
    app.RunFrames(50);
  }

  // Times each frame by itself and returns the median in milliseconds, so a few slow frames do not
  // shift the result. The scene carries on from where it stands.
  double Run(int frames) {
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
      const Clock::time_point start = Clock::now();
      app.RunFrame();
      times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return MedianMs(times);
  }

  engine::Application app;
  engine::Transform* target = nullptr;
  std::vector<Game::Zombie::Enemy*> enemies;
};

struct Lab {
  // Unlike Scene it makes no ground, target or App::Init call of its own; what it runs comes from
  // the lab's template.
  explicit Lab(engine::AssetStore& assets) : app(std::make_unique<engine::FixedTimeSource>(kStep)) {
    app.clock().SetFixedDeltaTime(kStep);
    engine::Scene& scene = app.scene();
    auto project = assets.Load<engine::ProjectSettings>("project_settings.json");
    Check(project.ok() ? project.value()->Apply(scene.GetSystem<engine::PhysicsWorld>())
                       : engine::Status::Failure(project.error()));
    auto root = assets.Template("scenes/zombie_lab.json");
    Check(root.ok() ? engine::Status() : engine::Status::Failure(root.error()));
    lab = scene.Instantiate(*root.value()).GetComponent<Game::Zombie::ZombieLab>();
    // The zombies set off and the first of them reach the dummy.
    app.RunFrames(200);
  }

  // With `hitEvery` above 0, a shotgun hit on the next living limb every that many frames.
  double Run(int frames, int hitEvery) {
    std::vector<double> times;
    size_t next = 0;
    for (int frame = 0; frame < frames; ++frame) {
      // The hit lands before the clock starts, so the damage call itself is not timed, only the
      // frame that deals with its results. With 300 frames and a hit every fifth, that makes 60
      // hits.
      if (hitEvery > 0 && frame % hitEvery == 0) Hit(next++);
      const Clock::time_point start = Clock::now();
      app.RunFrame();
      times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return MedianMs(times);
  }

  // Starts at the zombie the index selects and moves on, wrapping round, until one has a living
  // limb; the first such limb takes the hit. As the index grows by one per call, the hits go round
  // the zombies. If no limb is alive, nothing happens.
  void Hit(size_t index) {
    const auto& zombies = lab->Zombies();
    for (size_t tried = 0; tried < zombies.size(); ++tried) {
      Game::Zombie::Enemy& zombie = *zombies[(index + tried) % zombies.size()];
      for (const auto& limb : zombie.Ragdoll->Limbs()) {
        if (!limb->IsAlive()) continue;
        limb->TakeDamage(lab->HitDamage(), glm::vec3(0.0f, 0.0f, 1.0f), nullptr, nullptr);
        return;
      }
    }
  }

  engine::Application app;
  Game::Zombie::ZombieLab* lab = nullptr;
};

}  // namespace

int main() {
  engine::AssetStore assets(GRAVERUN_ASSETS_DIR);
  // Each case has a scene of its own, so what one does to its zombies does not carry over to the
  // next.
  Scene walking(assets, 1);
  const double walk = walking.Run(kFrames);

  Scene lying(assets, 1);
  // Given before Run, so the fall is part of the timed frames. The last argument is what sets this
  // case apart from the dying one below.
  lying.enemies[0]->TakeExplosion(glm::vec3(0.0f, 0.0f, 1.0f), 3.0f, false);
  // Only 50 frames, 1 s of game time, against 150 for the walking and dying cases.
  const double fall = lying.Run(50);

  Scene dying(assets, 1);
  dying.enemies[0]->TakeExplosion(glm::vec3(0.0f, 0.0f, 1.0f), 3.0f, true);
  const double death = dying.Run(kFrames);

  Scene ten(assets, 10);
  const double tenWalking = ten.Run(kFrames);

  // Clears what the scenes above set through App::Init before the labs are built. Those scenes
  // still exist until main ends, but none of them runs another frame.
  BaseCore::App::Reset();
  Lab quiet(assets);
  const double lab = quiet.Run(kFrames * 2, 0);
  Lab shooting(assets);
  const double labShooting = shooting.Run(kFrames * 2, 5);

  std::printf("one zombie walking      %.3f ms/frame\n", walk);
  std::printf("one zombie knocked down %.3f ms/frame\n", fall);
  std::printf("one zombie blown apart  %.3f ms/frame\n", death);
  std::printf("ten zombies walking     %.3f ms/frame\n", tenWalking);
  std::printf("zombie lab, ten kinds   %.3f ms/frame\n", lab);
  std::printf("zombie lab, shooting    %.3f ms/frame\n", labShooting);
  return 0;
}
