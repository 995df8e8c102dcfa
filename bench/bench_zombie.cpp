// The frame cost of the game's zombies (assets/enemies/zombie_walker.json), through the
// application loop at one 0.02 s step per frame: one zombie walking, one knocked down and
// lying, one blown apart and dying, and ten walking together; then the zombie lab
// (assets/scenes/zombie_lab.json, its ten kinds coming for the dummy and hitting it), alone and
// with a shotgun hit on a living limb every fifth frame. Prints the median frame time of each
// case in milliseconds, then how it scales: `zombies N: X.XX ms per frame` for 1 to 100 walking
// together (`bench_zombie N` runs that line alone).
//
// Then how well the bodies hold together, for every zombie template in assets/enemies/: alone on
// the lab's stage (its ground, shed roof and gallows, the dummy as the player), each lives 30 s of
// its own behaviour (coming for the dummy, attacking it, flinching from a shot every 5 s) while
// its tracking error is gathered: the distance between each ragdoll body and its animated target,
// over the bodies and frames where the ragdoll is driven (alive, not knocked down). Its median is
// printed per kind. A second life of each kind that can lie down is knocked down by a harmless
// blast; it prints how high the feet are above the ground once it has stood up, and how long after
// that its tracking error is back within 5 cm.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "core/App.h"
#include "core/Settings.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/result.h"
#include "engine/data/asset_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "game/Player.h"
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MedianMs(std::vector<double> values) {
  return Median(std::move(values)) * 1000.0;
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

// ---- Bodies that hold together -----------------------------------------------------------------

constexpr float kLifeSeconds = 30.0f;
constexpr float kWakeAtSeconds = 1.5f;
constexpr float kFlinchEverySeconds = 5.0f;
constexpr float kKnockDownAtSeconds = 6.0f;
constexpr float kAfterStandUpSeconds = 3.0f;
constexpr float kFootGapSeconds = 0.5f;
constexpr float kTrackedWithin = 0.05f;

struct Kind {
  const char* file;
  glm::vec3 position;  // where the lab puts it: the roof kinds on the shed, the hanging one under
                       // the gallows
};

constexpr Kind kKinds[] = {
    {"zombie", {0.0f, 0.0f, 8.0f}},
    {"zombie_walker", {-1.4f, 0.0f, 8.0f}},
    {"zombie_runner", {1.6f, 0.0f, 15.0f}},
    {"zombie_melee", {0.4f, 0.0f, 6.5f}},
    {"zombie_boss", {0.0f, 0.0f, 11.0f}},
    {"zombie_shot_to_walk", {-2.6f, 0.0f, 10.0f}},
    {"zombie_shot_to_run", {2.4f, 0.0f, 9.0f}},
    {"zombie_hit_to_walk", {-0.8f, 0.0f, 13.0f}},
    {"zombie_roof", {-1.3f, 2.0f, 16.6f}},
    {"zombie_roof_run", {1.3f, 2.0f, 16.6f}},
    {"zombie_hanging", {-2.3f, 0.55f, 6.0f}},
    {"zombie_bomber", {0.0f, 0.0f, 9.0f}},
    {"zombie_thrower", {0.0f, 0.0f, 12.0f}},
};

// One zombie of a kind on the lab's stage, set on the dummy as the lab sets its own.
struct Stage {
  Stage(engine::AssetStore& assets, const Kind& kind)
      : app(std::make_unique<engine::FixedTimeSource>(kStep)) {
    app.clock().SetFixedDeltaTime(kStep);
    engine::Scene& scene = app.scene();
    auto project = assets.Load<engine::ProjectSettings>("project_settings.json");
    Check(project.ok() ? project.value()->Apply(scene.GetSystem<engine::PhysicsWorld>())
                       : engine::Status::Failure(project.error()));
    auto root = assets.Template("scenes/zombie_lab.json");
    Check(root.ok() ? engine::Status() : engine::Status::Failure(root.error()));
    engine::GameObject& lab = scene.Instantiate(*root.value());
    scene.Destroy(lab.transform().Find("Zombies")->gameObject());
    dummy = lab.transform().Find("Dummy")->gameObject().GetComponent<Game::Player>();
    auto made = assets.Template(std::string("enemies/") + kind.file + ".json");
    Check(made.ok() ? engine::Status() : engine::Status::Failure(made.error()));
    engine::GameObject& copy = scene.Instantiate(*made.value());
    copy.transform().SetPosition(kind.position);
    copy.transform().SetRotation(glm::quat(glm::vec3(0.0f, glm::pi<float>(), 0.0f)));
    zombie = copy.GetComponent<Game::Zombie::Enemy>();
    for (const char* foot : {"Ragdoll/LeftFoot", "Ragdoll/RightFoot"}) {
      engine::Rigidbody* body =
          copy.transform().Find(foot)->gameObject().GetComponent<engine::Rigidbody>();
      feet.push_back(body);
      restFootHeight = body->transform().position().y - kind.position.y;
    }
    app.RunFrame();
    zombie->ActivateBehavior(*dummy);
  }

  float Now() { return app.scene().clock().time(); }

  bool Driven() const {
    return zombie->IsAlive() && zombie->State() != Game::Zombie::StateEnemyType::Falling &&
           zombie->Marionette->state() == engine::MarionetteState::Alive;
  }

  // Every driven body's distance from its animated target, this frame.
  std::vector<double> Errors() const {
    std::vector<double> errors;
    const engine::Marionette& marionette = *zombie->Marionette;
    for (int m = 0; m < marionette.muscleCount(); ++m)
      if (marionette.InRagdoll(m))
        errors.push_back(glm::distance(marionette.muscles()[m].body->worldCenterOfMass(),
                                       marionette.TargetCenterOfMass(m)));
    return errors;
  }

  // The lower foot's height above the ground under it (the lab's floor or the shed's roof),
  // against where it is in the rest pose.
  double FootGap() {
    double gap = 1e9;
    const uint32_t level = engine::Layers::GetMask({"Default", "Floor"});
    for (const engine::Rigidbody* foot : feet) {
      const glm::vec3 at = foot->transform().position();
      const auto ground = app.scene().GetSystem<engine::PhysicsWorld>().Raycast(
          at + glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 5.0f, level);
      if (ground) gap = std::min(gap, static_cast<double>(at.y - restFootHeight - ground->point.y));
    }
    return gap;
  }

  // The way the lab wakes the zombies that wait for a shot.
  void Wake() {
    zombie->FirstShot();
    if (zombie->State() == Game::Zombie::StateEnemyType::Waiting) zombie->BeginMovement();
  }

  // A shot in the chest without its damage, so the zombie flinches (or is knocked down, by the
  // settings' chances) and lives on.
  void Flinch() {
    for (const auto& limb : zombie->Ragdoll->Limbs())
      if (limb->Type == BaseCore::LimbType::Chest)
        zombie->TakeDamage(*limb, 0.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  }

  engine::Application app;
  Game::Player* dummy = nullptr;
  Game::Zombie::Enemy* zombie = nullptr;
  std::vector<engine::Rigidbody*> feet;
  float restFootHeight = 0.0f;
};

double TrackingCm(engine::AssetStore& assets, const Kind& kind) {
  Stage stage(assets, kind);
  std::vector<double> errors;
  const float start = stage.Now();
  float nextFlinch = start + kFlinchEverySeconds;
  bool woken = false;
  while (stage.Now() - start < kLifeSeconds) {
    if (!woken && stage.Now() - start >= kWakeAtSeconds) {
      stage.Wake();
      woken = true;
    }
    if (stage.Now() >= nextFlinch) {
      stage.Flinch();
      nextFlinch += kFlinchEverySeconds;
    }
    stage.app.RunFrame();
    if (!stage.Driven()) continue;
    const std::vector<double> frame = stage.Errors();
    errors.insert(errors.end(), frame.begin(), frame.end());
  }
  return errors.empty() ? -1.0 : Median(errors) * 100.0;
}

struct StandUp {
  double footGapCm = -1.0;
  double retrackSeconds = -1.0;      // after it has stood up
  double riseToTrackSeconds = -1.0;  // after it began to get up
};

bool Tracked(const Stage& stage) {
  const std::vector<double> frame = stage.Errors();
  return !frame.empty() && Median(frame) <= kTrackedWithin;
}

StandUp KnockDownAndStandUp(engine::AssetStore& assets, const Kind& kind) {
  using Game::Zombie::StateEnemyType;
  Stage stage(assets, kind);
  const float start = stage.Now();
  auto runWhile = [&](const std::function<bool()>& holds) {
    while (holds() && stage.Now() - start < kLifeSeconds)
      stage.app.RunFrame();
  };
  runWhile([&] { return stage.Now() - start < kWakeAtSeconds; });
  stage.Wake();
  runWhile([&] { return stage.Now() - start < kKnockDownAtSeconds; });
  stage.zombie->TakeExplosion(glm::vec3(0.0f, 0.0f, 1.0f), 3.0f, false);
  // Limp on the ground until the ragdoll comes alive again to get up; on its feet when the
  // zombie moves on.
  runWhile([&] { return stage.zombie->Marionette->state() != engine::MarionetteState::Alive; });
  StandUp result;
  const float rising = stage.Now();
  runWhile([&] {
    if (result.riseToTrackSeconds < 0.0 && Tracked(stage))
      result.riseToTrackSeconds = stage.Now() - rising;
    return stage.zombie->State() == StateEnemyType::Falling;
  });
  const float stood = stage.Now();
  std::vector<double> gaps;
  while (stage.Now() - stood < kAfterStandUpSeconds) {
    if (stage.Now() - stood < kFootGapSeconds) gaps.push_back(stage.FootGap());
    if (result.retrackSeconds < 0.0 && Tracked(stage)) result.retrackSeconds = stage.Now() - stood;
    stage.app.RunFrame();
  }
  result.footGapCm = Median(gaps) * 100.0;
  return result;
}

constexpr int kScaleCounts[] = {1, 5, 10, 20, 50, 100};

void PrintScale(engine::AssetStore& assets, int zombies) {
  Scene crowd(assets, zombies);
  std::printf("zombies %d: %.2f ms per frame\n", zombies, crowd.Run(kFrames));
  std::fflush(stdout);
  BaseCore::App::Reset();
}

}  // namespace

int main(int argc, char** argv) {
  engine::AssetStore assets(GRAVERUN_ASSETS_DIR);
  if (argc > 2) {
    std::fprintf(stderr, "usage: bench_zombie [zombie count]\n");
    return 2;
  }
  if (argc == 2) {
    char* end = nullptr;
    const long zombies = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || zombies < 1 || zombies > 1000) {
      std::fprintf(
          stderr,
          "bench_zombie: the zombie count must be a whole number from 1 to 1000, not '%s'\n",
          argv[1]);
      return 2;
    }
    PrintScale(assets, static_cast<int>(zombies));
    return 0;
  }
  Scene walking(assets, 1);
  const double walk = walking.Run(kFrames);

  Scene lying(assets, 1);
  lying.enemies[0]->TakeExplosion(glm::vec3(0.0f, 0.0f, 1.0f), 3.0f, false);
  const double fall = lying.Run(50);

  Scene dying(assets, 1);
  dying.enemies[0]->TakeExplosion(glm::vec3(0.0f, 0.0f, 1.0f), 3.0f, true);
  const double death = dying.Run(kFrames);

  Scene ten(assets, 10);
  const double tenWalking = ten.Run(kFrames);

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
  std::fflush(stdout);
  BaseCore::App::Reset();
  for (int zombies : kScaleCounts)
    PrintScale(assets, zombies);

  for (const Kind& kind : kKinds)
    std::printf("tracking %s: %.2f cm\n", kind.file, TrackingCm(assets, kind));
  for (const Kind& kind : kKinds) {
    if (std::string(kind.file) == "zombie_hanging") continue;
    const StandUp standUp = KnockDownAndStandUp(assets, kind);
    std::printf(
        "stand-up %s: feet %.2f cm above the ground, tracking again %.2f s after standing up "
        "(%.2f s after it began to get up)\n",
        kind.file, standUp.footGapCm, standUp.retrackSeconds, standUp.riseToTrackSeconds);
  }
  return 0;
}
