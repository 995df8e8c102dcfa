#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/object.h"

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
// With a firearm it presses, drags the view until the nearest living zombie's head (its chest
// once the head is gone) sits under the screen centre, where the shots go, and lets go to fire;
// then it waits out the weapon's cool-down and any reload before the next press. With the blade
// it swipes across the nearest zombie on screen. It sees what a player sees: the zombies through
// the game camera and the weapon's state (cool-down, reload), and reacts no faster than a person.
class AutoplayFight {
 public:
  // A person's fastest press after the last shot, and how long an aim lasts at least.
  static constexpr double kReactionSeconds = 0.15;
  static constexpr double kSteadySeconds = 0.1;
  // A drag gives up after this long (the zombie is out of the view's reach) and fires anyway.
  static constexpr double kGiveUpSeconds = 2.5;
  // On target: the aim point lies this close to the screen centre, in pixels.
  static constexpr float kOnTargetPixels = 14.0f;
  // The fastest a finger moves in a frame, in pixels.
  static constexpr float kMaxStepPixels = 36.0f;
  // With the blade the finger stays down and strokes to and fro: the spot where the blade
  // crosses the zombie's depth sweeps this far either side of the zombie's chest, in pixels,
  // with the finger moving this fast (pixels per second, well over the blade's fast swipe).
  static constexpr float kStrokeHalfWidth = 150.0f;
  static constexpr float kStrokeFingerSpeed = 1100.0f;
  // A stroke that has not reached its end by then turns anyway (the zombie moved).
  static constexpr double kStrokeGiveUpSeconds = 0.6;

  // One frame at `stand`, where living zombies hold the player. While the player cannot fight
  // yet (not standing aimed, the view still blocked) the bot waits.
  void Feed(engine::Scene& scene, Game::Player& player, Game::CheckPointEnemy& stand);
  // Lifts a finger still down, when the stand ends or the player dies.
  void Stop(engine::Scene& scene);

  bool IsPressed() const { return pressed_; }
  int releases() const { return releases_; }
  int swipes() const { return swipes_; }

 private:
  void Aim(engine::Scene& scene, const engine::Camera& camera, const Game::Zombie::Enemy& target,
           double now);
  // Keeps the blade moving through `target`: presses where the blade will lie over it, then
  // strokes across it without letting go.
  void Swipe(engine::Scene& scene, const engine::Camera& camera, const Game::Zombie::Enemy* target,
             double now);
  void Press(engine::Input& input, glm::vec2 point, double now);
  void Release(engine::Input& input, double now);
  // Seconds the current weapon needs between shots.
  static double CoolDown();

  bool pressed_ = false;
  glm::vec2 finger_{0.0f};
  double pressedAt_ = 0.0;
  double nextPressAt_ = 0.0;
  // The stroke under way: the side it goes to (-1 left, 1 right) and when it began.
  float strokeSide_ = 1.0f;
  double strokeStartedAt_ = 0.0;
  int releases_ = 0;
  int swipes_ = 0;
};

// Where a person would aim at the zombie: its head while it has one, else its chest, else its
// hips. None for a zombie without any of them.
std::optional<glm::vec3> AimPoint(const Game::Zombie::Enemy& enemy);

// The living zombie of the stand nearest the player, as the player's own search finds it.
Game::Zombie::Enemy* NearestLivingZombie(const Game::Player& player,
                                         const Game::CheckPointEnemy& stand);

}  // namespace app
