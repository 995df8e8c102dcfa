#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/Enums.h"

namespace engine {
class Clock;
}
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
  int limbsTorn_ = 0;
  int crawlers_ = 0;
};

}  // namespace app
