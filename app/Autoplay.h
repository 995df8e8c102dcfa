#pragma once

#include <cstdint>

#include "app/AutoplayFight.h"
#include "app/BotSkill.h"
#include "engine/core/object.h"
#include "engine/math/random.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
}  // namespace engine
namespace Game {
class CheckPointEnemy;
}
namespace Game::UI {
class WeaponRreceivingScreen;
}

namespace app {

// A bot that plays through the pointer a person has: it reads the scene only to see what is
// on screen and where, and taps like a person would, in this order of preference:
//   - the close button of an ad ("ButtonCloseAd"), once its countdown has run out;
//   - on every other weapon offer, the button that takes the weapon for an ad;
//   - in the garage, the buy button of the cheapest step the coins pay for, one step at a time,
//     as a player saving for upgrades would, before the garage's continue button;
//   - the continue or restart button of a screen ("ButtonContinue": win, weapon-receiving and
//     upgrade screens; "ButtonRestart": lose screen), once it is interactable and a tap at its
//     centre would reach it;
//   - the door overlay while it waits for a tap;
//   - the start button on the main screen, once the game controller has finished start-up.
// At an enemy stand it fights the zombies with the pointer (AutoplayFight) and taps nothing.
// It reacts no faster than its skill's player: a target must stay ready for a reaction time
// of real time (drawn from the skill's range for each target) before it is tapped, and taps
// are at least the shortest reaction time apart. The draws come from the bot's own random
// stream, seeded from the run's seed.
//
// Call Feed from the application's input hook.
class Autoplay {
 public:
  explicit Autoplay(BotSkillLevel skill = BotSkillLevel::Average, uint64_t seed = 0);

  void Feed(engine::Scene& scene);

  const BotSkill& skill() const { return *skill_; }
  int taps() const { return taps_; }
  int offersSeen() const { return offersSeen_; }
  const AutoplayFight& fight() const { return fight_; }

 private:
  // The element to tap next, if any is ready now.
  engine::RectTransform* ChooseTarget(engine::Scene& scene) const;
  // Counts a weapon offer once when it comes up and decides whether to take it.
  void WatchWeaponOffer(engine::Scene& scene);
  // The stand where living enemies hold the player: where the bot fights.
  Game::CheckPointEnemy* EnemyStandHoldingPlayer() const;

  const BotSkill* skill_;
  engine::Random random_;
  engine::Ref<engine::GameObject> watched_;
  double watchedSince_ = 0.0;
  double reaction_ = 0.0;
  double lastTap_ = -1e9;
  int taps_ = 0;
  AutoplayFight fight_;
  engine::Ref<Game::UI::WeaponRreceivingScreen> offer_;
  int offersSeen_ = 0;
  bool takeOffer_ = false;
};

}  // namespace app
