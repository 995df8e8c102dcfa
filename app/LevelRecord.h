#pragma once

#include <string>
#include <vector>

namespace app {

// What one enemy stand of a level cost the player: from reaching it to its last zombie down.
struct StandRecord {
  std::string name;
  double startedAt = 0.0;
  double seconds = 0.0;
  int kills = 0;
  int damageTaken = 0;
  bool cleared = false;
};

// One level as played, from its start to its finish or the player's death ("won", "lost"), or
// to the end of the run ("unfinished"). Coins earned are what came in from its start to the
// next level's start (the win screen's reward included); purchases are the garage's steps
// bought in that time, with the coins they took.
struct LevelRecord {
  std::string name;
  int number = 0;
  int catalogueIndex = 0;
  bool bonus = false;
  std::string result = "unfinished";
  double startedAt = 0.0;
  double seconds = 0.0;
  int damageTaken = 0;
  int kills = 0;
  int shotsFired = 0;
  int criticalHits = 0;
  int limbsTorn = 0;
  int crawlers = 0;
  int coinsEarned = 0;
  int coinsSpent = 0;
  int purchases = 0;
  int adsShown = 0;
  std::vector<StandRecord> stands;
};

}  // namespace app
