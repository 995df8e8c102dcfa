#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "app/BotSkill.h"
#include "engine/core/object.h"
#include "engine/math/random.h"

namespace engine {
class Camera;
class Input;
class Scene;
}  // namespace engine
namespace Game {
class CheckPointEnemy;
class Player;
}  // namespace Game
namespace Game::Zombie {
class Enemy;
}

namespace app {

// The bot's fight at an enemy stand, played through the pointer alone, as a person plays it.
// With a firearm it presses, drags the view until the zombie it picked sits under the screen
// centre, where the shots go, and lets go to fire. It picks the nearest living zombie, and
// passes over for a while one that its shots keep missing (behind cover, out of the view's
// reach). With the blade it swipes across the nearest zombie on screen. It sees what a player
// sees: the zombies through the game camera and the weapon's state (cool-down, reload).
//
// Its hand is the skill's: it reacts to a new zombie after a reaction time, its finger has a
// top speed and closes on its goal over the skill's settle time, and where it believes the
// zombie is lies off by an error that grows with the distance. Like a person it learns how far
// a pixel of drag turns the view from what its drags do, so a view that turns more or less per
// pixel (another screen, another frame rate) does not throw its aim. Every draw comes from its own
// random stream, seeded from the run's seed; every wait is counted in seconds of the clock, so
// a fight goes the same at any frame rate.
class AutoplayFight {
 public:
  explicit AutoplayFight(const BotSkill& skill = SkillOf(BotSkillLevel::Average),
                         uint64_t seed = 0);

  // How long an aim lasts at least.
  static constexpr double kSteadySeconds = 0.1;
  // A drag gives up after this long (the zombie is out of the view's reach) and fires anyway.
  static constexpr double kGiveUpSeconds = 2.5;
  // With the blade the finger stays down and strokes to and fro: the spot where the blade
  // crosses the zombie's depth sweeps this far either side of the zombie's chest, in pixels,
  // with the finger moving this fast (pixels per second, well over the blade's fast swipe).
  static constexpr float kStrokeHalfWidth = 150.0f;
  static constexpr float kStrokeFingerSpeed = 1100.0f;
  // A stroke that has not reached its end by then turns anyway (the zombie moved).
  static constexpr double kStrokeGiveUpSeconds = 0.6;
  // Shots in a row that leave the zombie untouched before the bot tries another one, and for
  // how long it leaves that one alone.
  static constexpr int kMissesBeforeSwitch = 4;
  static constexpr double kPassOverSeconds = 6.0;

  // One frame at `stand`, where living zombies hold the player. While the player cannot fight
  // yet (not standing aimed, the view still blocked) the bot waits.
  void Feed(engine::Scene& scene, Game::Player& player, Game::CheckPointEnemy& stand);
  // Lifts a finger still down, when the stand ends or the player dies.
  void Stop(engine::Scene& scene);

  const BotSkill& skill() const { return *skill_; }
  bool IsPressed() const { return pressed_; }
  int releases() const { return releases_; }
  int swipes() const { return swipes_; }

 private:
  void Aim(engine::Scene& scene, const engine::Camera& camera, Game::Zombie::Enemy& target,
           double now, double frameSeconds);
  // Keeps the blade moving through `target`: presses where the blade will lie over it, then
  // strokes across it without letting go.
  void Swipe(engine::Scene& scene, const engine::Camera& camera, const Game::Zombie::Enemy* target,
             double now);
  void Press(engine::Input& input, glm::vec2 point, double now);
  void Release(engine::Scene& scene, double now);
  // The zombie to shoot at: the nearest, unless the bot passes over it for now.
  Game::Zombie::Enemy* PickTarget(const Game::Player& player, const Game::CheckPointEnemy& stand,
                                  double now) const;
  // Notes a new zombie to aim at, which the bot reacts to before it moves the finger.
  void Notice(Game::Zombie::Enemy& target, double now);
  // Where the bot believes its aim point is: on screen relative to the centre, and as the turn
  // of the view (yaw and pitch, in radians) that would bring it under the crosshair.
  struct Belief {
    glm::vec2 offset;
    glm::vec2 turn;
  };
  std::optional<Belief> Believe(const engine::Camera& camera,
                                const Game::Zombie::Enemy& target) const;
  // A person soon learns how far the view turns for a pixel of drag: the bot learns it from
  // what its last drag did to the view.
  void LearnFeel(const engine::Camera& camera);
  // One frame of the finger's travel toward making `turn`.
  glm::vec2 FingerStep(glm::vec2 turn, float screenWidth, double frameSeconds) const;
  // Whether the weapon would fire now, as its ammunition counter and its last shot show.
  bool WeaponReady(engine::Scene& scene) const;
  double DrawReaction();

  const BotSkill* skill_;
  engine::Random random_;
  bool pressed_ = false;
  glm::vec2 finger_{0.0f};
  double pressedAt_ = 0.0;
  double nextPressAt_ = 0.0;
  double lastFeedAt_ = -1.0;
  // The zombie aimed at, and until when the bot is still reacting to it.
  engine::Ref<Game::Zombie::Enemy> target_;
  double reactedAt_ = 0.0;
  // The learnt turn of the view per pixel of drag, sideways and up, and what the last drag was.
  glm::vec2 turnPerPixel_;
  glm::vec2 lastStep_{0.0f};
  glm::vec2 viewBeforeStep_{0.0f};
  bool stepFed_ = false;
  // Where in the disc of its aim error the bot's belief lies for this aim.
  glm::vec2 aimErrorDraw_{0.0f};
  // Whether the bot waits for the weapon before its next press, drawn after each release.
  bool waitsForWeapon_ = true;
  double lastShotGameTime_ = -1e9;
  // The zombie's health at the last shot, to tell a miss.
  float hpAtRelease_ = -1.0f;
  int missesInARow_ = 0;
  engine::Ref<Game::Zombie::Enemy> passedOver_;
  double passOverUntil_ = 0.0;
  // The stroke under way: the side it goes to (-1 left, 1 right) and when it began.
  float strokeSide_ = 1.0f;
  double strokeStartedAt_ = 0.0;
  int releases_ = 0;
  int swipes_ = 0;
};

// Where a person would aim at the zombie: its head while it has one, else its chest, else its
// hips. None for a zombie without any of them.
std::optional<glm::vec3> AimPoint(const Game::Zombie::Enemy& enemy);

// The living zombie of the stand nearest the player, as the player's own search finds it,
// other than `except`.
Game::Zombie::Enemy* NearestLivingZombie(const Game::Player& player,
                                         const Game::CheckPointEnemy& stand,
                                         const Game::Zombie::Enemy* except = nullptr);

}  // namespace app
