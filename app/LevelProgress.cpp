#include "app/LevelProgress.h"

#include <cmath>
#include <cstdio>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "engine/core/clock.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/zombie/Enemy.h"

namespace app {
namespace {

std::string Stamp(double gameTime) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%6.1fs] ", gameTime);
  return stamp;
}

int Coins() {
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  return state ? static_cast<int>(std::nearbyint(state->AmountCoins())) : 0;
}

}  // namespace

std::string FormatLevelStarted(double gameTime, std::string_view levelName, int levelNumber,
                               bool bonus) {
  return Stamp(gameTime) + "level started: " + std::string(levelName) + " (number " +
         std::to_string(levelNumber) + (bonus ? ", bonus)" : ")");
}

std::string FormatLevelFinished(double gameTime, std::string_view levelName, bool won, int coins,
                                int kills) {
  return Stamp(gameTime) + "level finished: " + std::string(levelName) + (won ? " won" : " lost") +
         ", coins " + std::to_string(coins) + ", kills " + std::to_string(kills);
}

LevelProgress::LevelProgress(const engine::Clock& gameClock, std::ostream* out)
    : clock_(gameClock), out_(out) {
  BaseCore::Events::GameStarted.Subscribe(this, &LevelProgress::HandlerGameStarted);
  BaseCore::Events::PointFinish.Subscribe(this, &LevelProgress::HandlerPointFinish);
  BaseCore::Events::PlayerDead.Subscribe(this, &LevelProgress::HandlerPlayerDead);
  BaseCore::Events::EnemyDead.Subscribe(this, &LevelProgress::HandlerEnemyDead);
  BaseCore::Events::PlayerShot.Subscribe(this, &LevelProgress::HandlerPlayerShot);
  BaseCore::Events::Achievement.Subscribe(this, &LevelProgress::HandlerAchievement);
  BaseCore::Events::EnemyLostLimb.Subscribe(this, &LevelProgress::HandlerEnemyLostLimb);
  BaseCore::Events::EnemyStartedCrawling.Subscribe(this,
                                                   &LevelProgress::HandlerEnemyStartedCrawling);
}

LevelProgress::~LevelProgress() {
  BaseCore::Events::GameStarted.Unsubscribe(this, &LevelProgress::HandlerGameStarted);
  BaseCore::Events::PointFinish.Unsubscribe(this, &LevelProgress::HandlerPointFinish);
  BaseCore::Events::PlayerDead.Unsubscribe(this, &LevelProgress::HandlerPlayerDead);
  BaseCore::Events::EnemyDead.Unsubscribe(this, &LevelProgress::HandlerEnemyDead);
  BaseCore::Events::PlayerShot.Unsubscribe(this, &LevelProgress::HandlerPlayerShot);
  BaseCore::Events::Achievement.Unsubscribe(this, &LevelProgress::HandlerAchievement);
  BaseCore::Events::EnemyLostLimb.Unsubscribe(this, &LevelProgress::HandlerEnemyLostLimb);
  BaseCore::Events::EnemyStartedCrawling.Unsubscribe(this,
                                                     &LevelProgress::HandlerEnemyStartedCrawling);
}

void LevelProgress::HandlerGameStarted() {
  ++started_;
  levelKills_ = 0;
  const Game::Level* level = BaseCore::Controllers::Level.Get();
  levelName_ = level ? level->NameLevel() : std::string("(no level)");
  if (!out_) return;
  const Game::GameController* game = BaseCore::Controllers::Game.Get();
  *out_ << FormatLevelStarted(clock_.time(), levelName_, game ? game->CurrentLevelNumber() : 0,
                              level && level->IsBonusLevel())
        << std::endl;
}

void LevelProgress::HandlerPointFinish() {
  Finished(true);
}

void LevelProgress::HandlerPlayerDead() {
  Finished(false);
}

void LevelProgress::HandlerEnemyDead(Game::Zombie::Enemy&) {
  ++enemiesKilled_;
  ++levelKills_;
}

void LevelProgress::HandlerPlayerShot() {
  ++shotsFired_;
}

// Every message of this event is a critical hit: head, body, arm or leg.
void LevelProgress::HandlerAchievement(std::string_view) {
  ++criticalHits_;
}

void LevelProgress::HandlerEnemyLostLimb(Game::Zombie::Enemy&, BaseCore::LimbType) {
  ++limbsTorn_;
}

void LevelProgress::HandlerEnemyStartedCrawling(Game::Zombie::Enemy&) {
  ++crawlers_;
}

void LevelProgress::Finished(bool won) {
  ++(won ? won_ : lost_);
  if (out_)
    *out_ << FormatLevelFinished(clock_.time(), levelName_, won, Coins(), levelKills_) << std::endl;
}

}  // namespace app
