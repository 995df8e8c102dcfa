/*
 * Keeps totals for the run and a record for each level by listening to game events, and prints a
 * line at a level's start and end if it was given a stream. A game start appends a record, which
 * stays current until a win or a death sets its result. Reaching an enemy checkpoint opens a stand
 * inside that record; clearing it, reaching the next one or ending the level closes it. Combat
 * events add to the run's total and then to the current level, and kills and damage also to the
 * open stand. Coins and ads go to the last level started, even after it has ended.
 */
#include "app/LevelProgress.h"

#include <cmath>
#include <cstdio>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "game/CheckPointEnemy.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/zombie/Enemy.h"

namespace app {
namespace {

// Pads the time to six characters so the lines align: 12.34 becomes "[  12.3s] ".
std::string Stamp(double gameTime) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%6.1fs] ", gameTime);
  return stamp;
}

// The balance rounded to a whole coin, or 0 while there is no player state.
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

// The events call back into this object until the destructor unsubscribes it. A null out turns the
// printed lines off; the counting goes on.
LevelProgress::LevelProgress(const engine::Clock& gameClock, std::ostream* out)
    : clock_(gameClock), out_(out) {
  BaseCore::Events::GameStarted.Subscribe(this, &LevelProgress::HandlerGameStarted);
  BaseCore::Events::PointFinish.Subscribe(this, &LevelProgress::HandlerPointFinish);
  BaseCore::Events::PlayerDead.Subscribe(this, &LevelProgress::HandlerPlayerDead);
  BaseCore::Events::EnemyDead.Subscribe(this, &LevelProgress::HandlerEnemyDead);
  BaseCore::Events::PlayerShot.Subscribe(this, &LevelProgress::HandlerPlayerShot);
  BaseCore::Events::Achievement.Subscribe(this, &LevelProgress::HandlerAchievement);

  BaseCore::Events::CheckPointAchieved.Subscribe(this, &LevelProgress::HandlerCheckPointAchieved);
  BaseCore::Events::CheckPointEnemyIsCleared.Subscribe(
      this, &LevelProgress::HandlerCheckPointEnemyIsCleared);
  BaseCore::Events::HpChanged.Subscribe(this, &LevelProgress::HandlerHpChanged);
  BaseCore::Events::AmountCoinsChanged.Subscribe(this, &LevelProgress::HandlerAmountCoinsChanged);
  // Coins and health arrive as new values, not as differences, so the handlers need a starting
  // point. Without this one the first change would not be measured against the balance already
  // held.
  lastCoins_ = Coins();
  if (const Game::Player* player = BaseCore::Controllers::Player.Get()) lastHp_ = player->Hp();
  BaseCore::Events::EnemyLostLimb.Subscribe(this, &LevelProgress::HandlerEnemyLostLimb);
  BaseCore::Events::EnemyStartedCrawling.Subscribe(this,
                                                   &LevelProgress::HandlerEnemyStartedCrawling);
}

// Mirrors the constructor: a handler subscribed there needs its counterpart here, or the event
// would go on calling a destroyed object.
LevelProgress::~LevelProgress() {
  BaseCore::Events::GameStarted.Unsubscribe(this, &LevelProgress::HandlerGameStarted);
  BaseCore::Events::PointFinish.Unsubscribe(this, &LevelProgress::HandlerPointFinish);
  BaseCore::Events::PlayerDead.Unsubscribe(this, &LevelProgress::HandlerPlayerDead);
  BaseCore::Events::EnemyDead.Unsubscribe(this, &LevelProgress::HandlerEnemyDead);
  BaseCore::Events::PlayerShot.Unsubscribe(this, &LevelProgress::HandlerPlayerShot);
  BaseCore::Events::Achievement.Unsubscribe(this, &LevelProgress::HandlerAchievement);

  BaseCore::Events::CheckPointAchieved.Unsubscribe(this, &LevelProgress::HandlerCheckPointAchieved);
  BaseCore::Events::CheckPointEnemyIsCleared.Unsubscribe(
      this, &LevelProgress::HandlerCheckPointEnemyIsCleared);
  BaseCore::Events::HpChanged.Unsubscribe(this, &LevelProgress::HandlerHpChanged);
  BaseCore::Events::AmountCoinsChanged.Unsubscribe(this, &LevelProgress::HandlerAmountCoinsChanged);
  // Set only if WatchAds was called; the SDK must still exist at this point.
  if (ads_) {
    ads_->interstitialCallbacks().displayed.RemoveListener(interstitialListener_);
    ads_->rewardedCallbacks().displayed.RemoveListener(rewardedListener_);
  }
  BaseCore::Events::EnemyLostLimb.Unsubscribe(this, &LevelProgress::HandlerEnemyLostLimb);
  BaseCore::Events::EnemyStartedCrawling.Unsubscribe(this,
                                                     &LevelProgress::HandlerEnemyStartedCrawling);
}

// The level and the game controller may both be missing; the record then keeps its default number
// and the printed line shows 0.
void LevelProgress::HandlerGameStarted() {
  ++started_;
  levelKills_ = 0;
  const Game::Level* level = BaseCore::Controllers::Level.Get();
  levelName_ = level ? level->NameLevel() : std::string("(no level)");
  // From here on CurrentLevel() sees only this record. A level before it that got no result stays
  // "unfinished" for good.
  LevelRecord& record = records_.emplace_back();
  record.name = levelName_;
  record.bonus = level && level->IsBonusLevel();
  record.startedAt = clock_.time();
  if (const Game::GameController* game = BaseCore::Controllers::Game.Get()) {
    record.number = game->CurrentLevelNumber();
    record.catalogueIndex = game->CurrentLevel();
  }
  // A stand left open belongs to the previous record. If the flag stayed up, the next kill would
  // reach for the last stand of a record that has none.
  standOpen_ = false;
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
  if (LevelRecord* record = CurrentLevel()) {
    ++record->kills;
    // An open stand implies that the current record has at least one, so back() is valid.
    if (standOpen_) ++record->stands.back().kills;
  }
}

void LevelProgress::HandlerPlayerShot() {
  ++shotsFired_;
  if (LevelRecord* record = CurrentLevel()) ++record->shotsFired;
}

// Every message of this event is a critical hit: head, body, arm or leg.
void LevelProgress::HandlerAchievement(std::string_view) {
  ++criticalHits_;
  if (LevelRecord* record = CurrentLevel()) ++record->criticalHits;
}

void LevelProgress::HandlerEnemyLostLimb(Game::Zombie::Enemy&, BaseCore::LimbType) {
  ++limbsTorn_;
  if (LevelRecord* record = CurrentLevel()) ++record->limbsTorn;
}

void LevelProgress::HandlerEnemyStartedCrawling(Game::Zombie::Enemy&) {
  ++crawlers_;
  if (LevelRecord* record = CurrentLevel()) ++record->crawlers;
}

// The record takes only the first result, because CurrentLevel() no longer returns it once the
// result is set.
void LevelProgress::Finished(bool won) {
  ++(won ? won_ : lost_);
  if (LevelRecord* record = CurrentLevel()) {
    // Must come before the result is set: CloseStand finds its record through CurrentLevel(), and
    // afterwards the stand would get no duration.
    CloseStand(false);
    record->result = won ? "won" : "lost";
    record->seconds = clock_.time() - record->startedAt;
  }
  // The coins printed are the whole balance at this moment, not what the level earned.
  if (out_)
    *out_ << FormatLevelFinished(clock_.time(), levelName_, won, Coins(), levelKills_) << std::endl;
}

// The level being played: started, not finished yet.
LevelRecord* LevelProgress::CurrentLevel() {
  // The pointer leads into the vector, and the next level's emplace_back may move the records, so
  // use it at once and do not keep it.
  return records_.empty() || records_.back().result != "unfinished" ? nullptr : &records_.back();
}

// Meant to be called once: the two listener ids are kept for the destructor, and a second call
// would overwrite them. The SDK has to outlive this object.
void LevelProgress::WatchAds(engine::AdMediationSdk& ads) {
  ads_ = &ads;
  interstitialListener_ =
      ads.interstitialCallbacks().displayed.AddListener([this](auto&) { HandlerAdDisplayed(); });
  rewardedListener_ =
      ads.rewardedCallbacks().displayed.AddListener([this](auto&) { HandlerAdDisplayed(); });
}

void LevelProgress::HandlerCheckPointAchieved(Game::CheckPoint& checkPoint) {
  LevelRecord* record = CurrentLevel();
  // Other kinds of checkpoint neither open a stand nor close the one that is open.
  if (!record || !dynamic_cast<Game::CheckPointEnemy*>(&checkPoint)) return;
  // A stand still open when the next one is reached is recorded as not cleared.
  CloseStand(false);
  StandRecord& stand = record->stands.emplace_back();
  stand.name = checkPoint.gameObject().name();
  stand.startedAt = clock_.time();
  standOpen_ = true;
}

void LevelProgress::HandlerCheckPointEnemyIsCleared(Game::CheckPointEnemy&) {
  CloseStand(true);
}

// Does nothing when no stand is open. That is why the call from Finished cannot turn a stand
// already marked as cleared back into an uncleared one.
void LevelProgress::CloseStand(bool cleared) {
  if (!standOpen_) return;
  standOpen_ = false;
  LevelRecord* record = CurrentLevel();
  if (!record || record->stands.empty()) return;
  StandRecord& stand = record->stands.back();
  stand.cleared = cleared;
  stand.seconds = clock_.time() - stand.startedAt;
}

// A new level fills the health bar again: only a drop is damage.
void LevelProgress::HandlerHpChanged(int hp) {
  // A drop from 100 to 70 is 30 damage; a refill from 70 to 100 gives -30 and is ignored. A
  // negative lastHp_ means no health is known yet, so the first value only sets the baseline.
  const int damage = lastHp_ >= 0 ? lastHp_ - hp : 0;
  // Stored before the early return, so that a refill also becomes the baseline for the next hit.
  lastHp_ = hp;
  if (damage <= 0) return;
  damageTaken_ += damage;
  if (LevelRecord* record = CurrentLevel()) {
    record->damageTaken += damage;
    if (standOpen_) record->stands.back().damageTaken += damage;
  }
}

// Coins come in during a level and on its win screen, and go out in the garage after it: both
// count for the last level started.
void LevelProgress::HandlerAmountCoinsChanged() {
  const int coins = Coins();
  const int change = coins - lastCoins_;
  lastCoins_ = coins;
  LevelRecord* record = records_.empty() ? nullptr : &records_.back();
  if (change > 0 && record) record->coinsEarned += change;
  if (change >= 0) return;
  // The change is negative here, so subtracting it adds: going from 120 to 90 coins gives -30 and
  // raises the amount spent by 30. Each drop counts as one purchase, whatever its size.
  coinsSpent_ -= change;
  ++purchases_;
  if (!record) return;
  record->coinsSpent -= change;
  ++record->purchases;
}

void LevelProgress::HandlerAdDisplayed() {
  ++adsShown_;
  // Uses the last record even if that level is over. An ad shown before the first level counts
  // only in the run's total.
  if (!records_.empty()) ++records_.back().adsShown;
}

// Returns a copy in which a level still being played, and its open stand, have their time up to
// now. The stored records stay as they are; their durations are set when the stand closes and the
// level ends.
std::vector<LevelRecord> LevelProgress::levelRecords() const {
  std::vector<LevelRecord> records = records_;
  if (records.empty() || records.back().result != "unfinished") return records;
  LevelRecord& playing = records.back();
  playing.seconds = clock_.time() - playing.startedAt;
  if (standOpen_) playing.stands.back().seconds = clock_.time() - playing.stands.back().startedAt;
  return records;
}

// Null when no stand is open. The pointer holds only until another stand or level is added, since
// that may move the records.
const StandRecord* LevelProgress::currentStand() const {
  if (!standOpen_ || records_.empty()) return nullptr;
  return &records_.back().stands.back();
}

}  // namespace app
