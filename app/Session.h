#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/Autoplay.h"
#include "app/InputScript.h"
#include "app/RunSummary.h"
#include "engine/core/application.h"
#include "engine/core/result.h"
#include "engine/platform/screen.h"
#include "engine/storage/data_folder_lock.h"

namespace BaseCore {
class GameBoot;
}

namespace app {

class LevelProgress;

struct SessionSetup {
  std::filesystem::path assetsFolder;
  // The scene to start, relative to the assets folder.
  std::string sceneFile = "scenes/game.json";
  // Resolved and existing.
  std::filesystem::path dataFolder;
  // Keeps other game processes out of the data folder for the whole run.
  std::unique_ptr<engine::DataFolderLock> dataFolderLock;
  uint64_t seed = 0;
  int width = 540;
  int height = 960;
  engine::SafeInsets safeInsets;
  std::unique_ptr<engine::TimeSource> timeSource;
  // Where progress lines go; none when null.
  std::ostream* progressOut = nullptr;
  std::optional<InputScript> script;
  bool autoplay = false;
  BotSkillLevel botSkill = BotSkillLevel::Average;
  // A person (or the bot) closes ads with the card's close button; otherwise an ad closes by
  // itself once watched.
  bool adsClosedByPlayer = false;
};

// One run of the game: the application, the game's start-up over the given folders, the level
// counter, and the scripted and bot input fed in the application's input hook. The frame loop
// is the caller's (a window's, or the headless runner's).
class Session {
 public:
  // Fails with the start-up's error (the file and the field of bad authored data); the setup's
  // data folder lock is then released.
  static engine::Result<std::unique_ptr<Session>> Start(SessionSetup setup);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::Application& app() { return *app_; }
  // The first failure of the scripted input; once failed the script plays no more.
  const engine::Status& inputStatus() const { return inputStatus_; }

  // Ends the run the way closing the window does: the application quits (the game saves in its
  // quit handlers, which run at once), the summary is read, and the game is torn down.
  RunSummary Finish();

 private:
  explicit Session(SessionSetup& setup);
  void FeedInput();

  std::unique_ptr<engine::DataFolderLock> dataFolderLock_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<BaseCore::GameBoot> boot_;
  std::unique_ptr<LevelProgress> progress_;
  std::optional<ScriptPlayer> script_;
  std::optional<Autoplay> bot_;
  engine::Status inputStatus_;
  uint64_t seed_ = 0;
};

}  // namespace app
