#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/result.h"

namespace engine {
class AnalyticsSdk;
class AssetStore;
class GameObject;
class PreferenceStore;
class SaveFiles;
class SocialSdk;
}  // namespace engine

namespace BaseCore {

struct GameBootOptions {
  // The authored data: settings, catalogue, templates, the scene file.
  std::filesystem::path assetsFolder;
  // Where preferences, weapon save files and the SDK records go; already resolved and existing.
  std::filesystem::path dataFolder;
  // The game's one scene, relative to the assets folder.
  std::string sceneFile = "scenes/game.json";
};

// One run of the game inside an application: what a phone's engine would hold for the game
// besides the frame loop. Start loads the project settings and the scene file, hands the
// preference store, save files, SDK stand-ins and game clock to the game's static classes, and
// creates the scene, whose Initializing component then wires the game together. The run ends
// when the boot is destroyed: the scene's objects are destroyed while the game's statics still
// reach their targets, then every static is emptied. Destroy the boot before the application.
class GameBoot {
 public:
  // Fails with the file and the field when an authored file is missing or malformed.
  static engine::Result<std::unique_ptr<GameBoot>> Start(engine::Application& app,
                                                         const GameBootOptions& options);
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  engine::Application& app() { return app_; }
  engine::AssetStore& assets() { return *assets_; }
  engine::PreferenceStore& prefs() { return *prefs_; }
  engine::AnalyticsSdk& analytics() { return *analytics_; }
  // The root object created from the scene file.
  engine::GameObject& sceneRoot() { return *sceneRoot_; }
  const GameBootOptions& options() const { return options_; }

 private:
  GameBoot(engine::Application& app, GameBootOptions options);
  engine::Status Load();

  engine::Application& app_;
  GameBootOptions options_;
  std::unique_ptr<engine::AssetStore> assets_;
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::unique_ptr<engine::SaveFiles> saveFiles_;
  std::unique_ptr<engine::AnalyticsSdk> analytics_;
  std::unique_ptr<engine::SocialSdk> social_;
  engine::GameObject* sceneRoot_ = nullptr;
};

}  // namespace BaseCore
