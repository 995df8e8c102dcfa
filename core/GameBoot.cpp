/*
 * Builds one run of the game and takes it down again. Start creates the boot and calls Load, which
 * empties the static classes, opens the asset store, applies the project settings, lends the
 * services to Platform and finally instantiates the scene. That last step comes after the rest
 * because the scene's own wiring reads what was set up before it. The destructor goes the other
 * way: objects first, then statics, then the owned services.
 */
#include "core/GameBoot.h"

#include <vector>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/Platform.h"
#include "core/Resources.h"
#include "core/ads/AppLovinService.h"
#include "core/analytics/VibrationsController.h"
#include "engine/audio/audio_clip_ref.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "engine/render/audio_clips.h"
#include "engine/services/analytics_sdk.h"
#include "engine/services/haptics.h"
#include "engine/services/social_sdk.h"
#include "engine/storage/prefs.h"
#include "engine/storage/save_file.h"
#include "game/GameController.h"

namespace BaseCore {

namespace {

constexpr const char* kProjectSettingsFile = "project_settings.json";

// The game's statics as a fresh process has them.
void ResetGameStatics() {
  // These statics outlive a single run, so both Load and the destructor clear them; a new game
  // static with per-run state belongs in this list.
  App::Reset();
  Controllers::Reset();
  Events::ResetAll();
  Platform::Reset();
  VibrationsController::Reset();
  Game::GameController::IsLevelCreated = false;
  Game::GameController::IsLevelComplete = false;
  Game::GameController::IsOpenNewWeapon = false;
  Game::GameController::IsBlocked = false;
  Game::GameController::IsGamePause = false;
}

}  // namespace

GameBoot::GameBoot(engine::Application& app, GameBootOptions options)
    : app_(app), options_(std::move(options)) {}

engine::Result<std::unique_ptr<GameBoot>> GameBoot::Start(engine::Application& app,
                                                          const GameBootOptions& options) {
  // The constructor is private, so make_unique cannot reach it. If Load fails, the early return
  // destroys the boot, and the destructor undoes whatever had been set up by then.
  std::unique_ptr<GameBoot> boot(new GameBoot(app, options));
  engine::Status loaded = boot->Load();
  if (!loaded.ok()) return engine::Result<std::unique_ptr<GameBoot>>::Failure(loaded.error());
  return boot;
}

engine::Status GameBoot::Load() {
  ResetGameStatics();
  engine::Scene& scene = app_.scene();
  assets_ = std::make_unique<engine::AssetStore>(options_.assetsFolder);
  Resources::Use(assets_.get());

  // Layer names first: templates name their layers.
  engine::Result<engine::ProjectSettings*> project =
      assets_->Load<engine::ProjectSettings>(kProjectSettingsFile);
  if (!project) return engine::Status::Failure(project.error());
  engine::Status applied = project.value()->Apply(scene.GetSystem<engine::PhysicsWorld>());
  if (!applied.ok()) return applied;

  prefs_ = std::make_unique<engine::PreferenceStore>(options_.dataFolder);
  saveFiles_ = std::make_unique<engine::SaveFiles>(options_.dataFolder);
  analytics_ = std::make_unique<engine::AnalyticsSdk>(options_.dataFolder);
  social_ = std::make_unique<engine::SocialSdk>(options_.dataFolder);
  // Platform receives plain pointers while the boot keeps ownership, so they must be cleared
  // before the members are destroyed.
  Platform::SetPrefs(prefs_.get());
  Platform::SetSaveFiles(saveFiles_.get());
  Platform::SetAnalyticsSdk(analytics_.get());
  Platform::SetSocialSdk(social_.get());
  Platform::SetGameClock(&scene.clock());
  VibrationsController::SetHaptics(&scene.GetSystem<engine::Haptics>());
  scene.GetSystem<engine::AudioClips>().UseFolder(options_.assetsFolder / engine::kAudioFolder);

  engine::Status ads = Ads::AppLovinService::ConfigureAdNetwork(scene, options_.assetsFolder);
  if (!ads.ok()) return ads;

  engine::Result<engine::GameObject*> sceneTemplate = assets_->Template(options_.sceneFile);
  if (!sceneTemplate) return engine::Status::Failure(sceneTemplate.error());
  // Creating the scene comes last, since its Initializing component already uses the settings and
  // services prepared above.
  sceneRoot_ = &scene.Instantiate(*sceneTemplate.value());
  sceneRoot_->SetName(sceneTemplate.value()->name());
  return {};
}

GameBoot::~GameBoot() {
  engine::Scene& scene = app_.scene();
  // The list of roots is copied so that destroying objects cannot disturb the loop.
  const std::vector<engine::Transform*> roots = scene.roots();
  for (engine::Transform* root : roots)
    scene.Destroy(root->gameObject());
  // The end-of-frame pass runs before the statics are cleared, because handlers such as
  // Initializing::OnDestroy still read Controllers and Events.
  scene.RunEndOfFrame();
  // The pointer is null when Load failed before creating the services.
  if (analytics_) analytics_->Flush();
  ResetGameStatics();
  Resources::Use(nullptr);
  engine::Layers::ResetNames();
}

}  // namespace BaseCore
