/*
 * Copies the run's state into a plain RunSummary and turns that into JSON on disk. CollectSummary
 * reads the clock, the level counter, the game's controllers and the audio system; SummaryJson
 * works from the copied values alone, so it can run after the game is gone. Parts that did not
 * exist at the end of the run travel as empty optionals and come out as null, which keeps the
 * top-level keys the same for each run.
 */
#include "app/RunSummary.h"

#include <cmath>

#include "app/LevelProgress.h"
#include "core/App.h"
#include "core/Controllers.h"
#include "core/PlayerState.h"
#include "engine/core/application.h"
#include "engine/core/enum_table.h"
#include "engine/core/scene.h"
#include "engine/render/audio_system.h"
#include "engine/storage/atomic_file.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/Player.h"

namespace app {

// Call this while the game still stands: Session::Finish does so after quitting and before it
// drops the boot. The clock and the counters are read unconditionally, while the game's own parts
// may be absent.
RunSummary CollectSummary(engine::Application& app, uint64_t seed, const LevelProgress& levels) {
  RunSummary summary;
  summary.frames = app.clock().frameCount();
  summary.gameTime = app.clock().time();
  summary.seed = seed;
  summary.levelsStarted = levels.started();
  summary.levelsWon = levels.won();
  summary.levelsLost = levels.lost();
  summary.enemiesKilled = levels.enemiesKilled();
  summary.shotsFired = levels.shotsFired();
  summary.criticalHits = levels.criticalHits();
  summary.limbsTorn = levels.limbsTorn();
  summary.crawlers = levels.crawlers();
  // Each controller is tested separately, so a run that got only part of the way still reports the
  // parts it reached.
  if (const Game::GameController* game = BaseCore::Controllers::Game.Get()) {
    summary.game =
        RunSummary::GameState{std::string(engine::EnumName(game->State)), game->CurrentLevel(),
                              game->LevelNumber(), game->LevelCount(), game->LevelLoop()};
  }
  if (const Game::Level* level = BaseCore::Controllers::Level.Get())
    summary.levelName = level->NameLevel();
  // The balance is rounded to a whole number, not cut off. In the default rounding mode a half
  // goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
  if (const BaseCore::PlayerState* state = BaseCore::App::PlayerState())
    summary.coins = static_cast<int>(std::nearbyint(state->AmountCoins()));
  if (const Game::Player* player = BaseCore::Controllers::Player.Get())
    summary.player = RunSummary::PlayerState{player->Hp(), player->ProgressInt()};

  summary.levels = levels.levelRecords();
  summary.damageTaken = levels.damageTaken();
  summary.adsShown = levels.adsShown();
  summary.coinsSpent = levels.coinsSpent();
  summary.purchases = levels.purchases();
  // Without an audio system the map stays empty, which is written as an empty object.
  if (const engine::AudioSystem* audio = app.scene().FindSystem<engine::AudioSystem>())
    summary.soundsPlayed = audio->playCounts();
  // The bot's skill is still unset here; Session::Finish fills it in when a bot played.
  return summary;
}

namespace {

// The braces become a JSON object because each inner list is a pair that starts with a string. The
// stand's start time is left out; only its duration is written.
nlohmann::json StandJson(const StandRecord& stand) {
  return {{"name", stand.name},
          {"seconds", stand.seconds},
          {"kills", stand.kills},
          {"damage_taken", stand.damageTaken},
          {"cleared", stand.cleared}};
}

nlohmann::json LevelJson(const LevelRecord& level) {
  // Starting from an explicit array makes a level without stands write [] rather than null.
  nlohmann::json stands = nlohmann::json::array();
  for (const StandRecord& stand : level.stands)
    stands.push_back(StandJson(stand));
  // The level's start time is left out here too.
  return {{"name", level.name},
          {"number", level.number},
          {"catalogue_index", level.catalogueIndex},
          {"bonus", level.bonus},
          {"result", level.result},
          {"seconds", level.seconds},
          {"damage_taken", level.damageTaken},
          {"kills", level.kills},
          {"shots_fired", level.shotsFired},
          {"critical_hits", level.criticalHits},
          {"limbs_torn", level.limbsTorn},
          {"crawlers", level.crawlers},
          {"coins_earned", level.coinsEarned},
          {"coins_spent", level.coinsSpent},
          {"purchases", level.purchases},
          {"ads_shown", level.adsShown},
          {"stands", std::move(stands)}};
}

}  // namespace

// The order of the assignments does not show in the output, since the library's default object
// type sorts its keys.
nlohmann::json SummaryJson(const RunSummary& summary) {
  nlohmann::json out = nlohmann::json::object();
  out["frames"] = summary.frames;
  out["game_time"] = summary.gameTime;
  out["seed"] = summary.seed;
  out["levels_started"] = summary.levelsStarted;
  out["levels_won"] = summary.levelsWon;
  out["levels_lost"] = summary.levelsLost;
  out["enemies_killed"] = summary.enemiesKilled;
  out["shots_fired"] = summary.shotsFired;
  out["critical_hits"] = summary.criticalHits;
  out["limbs_torn"] = summary.limbsTorn;
  out["crawlers"] = summary.crawlers;
  const auto& game = summary.game;
  // Both branches have to be JSON values for the conditional to compile; the default-constructed
  // one is null. The five game keys therefore turn null together.
  out["state"] = game ? nlohmann::json(game->state) : nlohmann::json();
  out["catalogue_index"] = game ? nlohmann::json(game->catalogueIndex) : nlohmann::json();
  out["level_number"] = game ? nlohmann::json(game->levelNumber) : nlohmann::json();
  out["level_count"] = game ? nlohmann::json(game->levelCount) : nlohmann::json();
  out["level_loop"] = game ? nlohmann::json(game->levelLoop) : nlohmann::json();
  out["level_name"] = summary.levelName ? nlohmann::json(*summary.levelName) : nlohmann::json();
  out["coins"] = summary.coins ? nlohmann::json(*summary.coins) : nlohmann::json();
  const auto& player = summary.player;
  out["player_health"] = player ? nlohmann::json(player->health) : nlohmann::json();
  out["path_progress"] = player ? nlohmann::json(player->pathProgress) : nlohmann::json();

  nlohmann::json levels = nlohmann::json::array();
  for (const LevelRecord& level : summary.levels)
    levels.push_back(LevelJson(level));
  out["levels"] = std::move(levels);
  out["damage_taken"] = summary.damageTaken;
  out["ads_shown"] = summary.adsShown;
  out["coins_spent"] = summary.coinsSpent;
  out["purchases"] = summary.purchases;
  out["bot_skill"] = summary.botSkill ? nlohmann::json(*summary.botSkill) : nlohmann::json();
  // Created before the loop so that a run without sounds still has the key, holding {}.
  out["sounds_played"] = nlohmann::json::object();
  for (const auto& [clip, count] : summary.soundsPlayed)
    out["sounds_played"][clip] = count;
  return out;
}

// The whole text is built before the file is written. Strings in the summary must be valid UTF-8,
// because dump throws on anything else instead of returning a status.
engine::Status WriteSummary(const RunSummary& summary, const std::filesystem::path& file) {
  return engine::WriteFileAtomically(file, SummaryJson(summary).dump(2) + "\n");
}

}  // namespace app
