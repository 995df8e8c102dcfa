/*
 * Turns parsed options into the setup a session starts from, and closes a started run with an exit
 * code. Preparation checks the scene and the script before it resolves and locks the data folder,
 * so a bad argument is reported before that folder is touched. The first failure writes one line
 * to the error stream, sets the exit code and returns nothing. Ending a run finishes the session
 * first and then writes the summary if a file was given.
 */
#include "app/RunSetup.h"

#include <filesystem>
#include <random>

#include "engine/storage/data_folder.h"
#include "engine/storage/data_folder_lock.h"

namespace app {

std::optional<SessionSetup> PrepareSession(const Options& options, std::ostream& err,
                                           int& failure) {
  SessionSetup setup;
  setup.assetsFolder = ResolveAssetsFolder(options);
  setup.sceneFile = SceneFile(options);
  // Only a scene named with --scene is checked here.
  if (options.scene && !std::filesystem::is_regular_file(setup.assetsFolder / setup.sceneFile)) {
    err << "graverun: --scene: there is no scene \"" << *options.scene << "\" ("
        << (setup.assetsFolder / setup.sceneFile).string() << " does not exist)\n";
    failure = kExitBadInput;
    return std::nullopt;
  }
  if (options.script) {
    engine::Result<InputScript> script = LoadInputScript(*options.script);
    if (!script) {
      err << "graverun: " << script.error() << "\n";
      failure = kExitBadInput;
      return std::nullopt;
    }
    setup.script = std::move(script).value();
  }
  engine::Result<std::filesystem::path> data = engine::ResolveDataFolder(options.dataDir);
  if (!data) {
    err << "graverun: " << data.error() << "\n";
    failure = kExitRunFailed;
    return std::nullopt;
  }
  setup.dataFolder = data.value();
  // The lock needs the resolved path, and it moves into the setup so that it is held for as long
  // as the session built from it.
  engine::Result<std::unique_ptr<engine::DataFolderLock>> lock =
      engine::DataFolderLock::Acquire(setup.dataFolder);
  if (!lock) {
    err << "graverun: " << lock.error() << "\n";
    failure = kExitRunFailed;
    return std::nullopt;
  }
  setup.dataFolderLock = std::move(lock).value();
  // A headless run repeats itself unless told otherwise: the same flags and script give the
  // same events. A person playing gets a new game each time.
  if (options.seed)
    setup.seed = *options.seed;
  else
    setup.seed = options.headless ? kHeadlessSeed : std::random_device()();
  setup.width = options.width;
  setup.height = options.height;
  setup.safeInsets = options.safeInsets;
  setup.autoplay = options.autoplay;
  setup.botSkill = options.botSkill;
  return setup;
}

// The session is finished even when no summary is wanted. A failed write replaces any `code`
// passed in, a failure's included.
int EndRun(Session& session, const Options& options, std::ostream& err, int code) {
  const RunSummary summary = session.Finish();
  if (!options.summary) return code;
  const engine::Status written = WriteSummary(summary, *options.summary);
  if (written.ok()) return code;
  err << "graverun: the summary was not written: " << written.error() << "\n";
  return kExitRunFailed;
}

}  // namespace app
