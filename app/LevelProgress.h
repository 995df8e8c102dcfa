#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/LevelRecord.h"
#include "engine/services/ad_mediation.h"

#include "core/Enums.h"

namespace engine {
class Clock;
}
namespace Game {
class CheckPoint;
class CheckPointEnemy;
}  // namespace Game
namespace Game::Zombie {
class Enemy;
}

namespace app {

// "[  12.3s] level started: Level 01 (number 1)"
std::string FormatLevelStarted(double gameTime, std::string_view levelName, int levelNumber,
                               bool bonus);
// "[  55.0s] level finished: Level 01 won, coins 70, kills 12"
std::string FormatLevelFinished(double gameTime, std::string_view levelName, bool won, int coins,
                                int kills);

// Listens to the game's bus for levels starting and ending (won at the finish point, lost at
// the player's death), counts them and, given a stream, writes one progress line for each. It
// also counts the fight: zombies killed (in the run and in the level being played), trigger
// releases that fired, critical hits, limbs torn off living zombies and zombies that began to
// crawl.
// Subscribe it once the game's start-up has run: the start-up clears the bus.
class LevelProgress {
 public:
  LevelProgress(const engine::Clock& gameClock, std::ostream* out);
  ~LevelProgress();
  LevelProgress(const LevelProgress&) = delete;
  LevelProgress& operator=(const LevelProgress&) = delete;

  int started() const { return started_; }
  int won() const { return won_; }
  int lost() const { return lost_; }
  int enemiesKilled() const { return enemiesKilled_; }
  int shotsFired() const { return shotsFired_; }
  int criticalHits() const { return criticalHits_; }
  int limbsTorn() const { return limbsTorn_; }
  int crawlers() const { return crawlers_; }

  // Per level and stand figures, for tuning the levels.
  // Also counts the ads shown, from the given ad service (which must outlive this counter).
  void WatchAds(engine::AdMediationSdk& ads);
  // Every level started, the one being played last, its times brought up to now.
  std::vector<LevelRecord> levelRecords() const;
  // The enemy stand the player is at now, if its zombies are not all down yet.
  const StandRecord* currentStand() const;
  int damageTaken() const { return damageTaken_; }
  int adsShown() const { return adsShown_; }
  int coinsSpent() const { return coinsSpent_; }
  int purchases() const { return purchases_; }

 private:
  void HandlerGameStarted();
  void HandlerPointFinish();
  void HandlerPlayerDead();
  void HandlerEnemyDead(Game::Zombie::Enemy& enemy);
  void HandlerPlayerShot();
  void HandlerAchievement(std::string_view message);
  void HandlerEnemyLostLimb(Game::Zombie::Enemy& enemy, BaseCore::LimbType limb);
  void HandlerEnemyStartedCrawling(Game::Zombie::Enemy& enemy);
  void Finished(bool won);

  // The per level and stand figures.
  void HandlerCheckPointAchieved(Game::CheckPoint& checkPoint);
  void HandlerCheckPointEnemyIsCleared(Game::CheckPointEnemy& stand);
  void HandlerHpChanged(int hp);
  void HandlerAmountCoinsChanged();
  void HandlerAdDisplayed();
  void CloseStand(bool cleared);
  LevelRecord* CurrentLevel();

  const engine::Clock& clock_;
  std::ostream* out_;
  // The level play began in: the one a finish or a death ends.
  std::string levelName_;
  int started_ = 0;
  int won_ = 0;
  int lost_ = 0;
  int enemiesKilled_ = 0;
  int levelKills_ = 0;
  int shotsFired_ = 0;
  int criticalHits_ = 0;

  // The per level and stand figures.
  std::vector<LevelRecord> records_;
  bool standOpen_ = false;
  int lastHp_ = -1;
  int lastCoins_ = 0;
  int damageTaken_ = 0;
  int adsShown_ = 0;
  int coinsSpent_ = 0;
  int purchases_ = 0;
  engine::AdMediationSdk* ads_ = nullptr;
  engine::Signal<const engine::AdInfo&>::ListenerId interstitialListener_ = 0;
  engine::Signal<const engine::AdInfo&>::ListenerId rewardedListener_ = 0;
  int limbsTorn_ = 0;
  int crawlers_ = 0;
};

}  // namespace app
