/*
 * Builds one run from a setup, feeds its input through the application's hook and tears it down in
 * a fixed order. Start boots the game before attaching the level counter and the hook; Finish
 * quits, reads the summary while the game still stands, then drops the boot.
 */
#include "app/Session.h"

#include <utility>

#include "app/LevelProgress.h"
#include "core/GameBoot.h"
#include "engine/platform/screen.h"
#include "engine/services/ad_mediation.h"

namespace app {

// Takes only what the session keeps; Start still reads the paths and sizes from the setup. The
// lock is the first member, so it is released last, after the application is destroyed.
Session::Session(SessionSetup& setup)
    : dataFolderLock_(std::move(setup.dataFolderLock)),
      app_(std::make_unique<engine::Application>(std::move(setup.timeSource), setup.seed)),
      seed_(setup.seed) {
  if (setup.script) script_.emplace(std::move(*setup.script));
  if (setup.autoplay) bot_.emplace(setup.botSkill, setup.seed);
}

Session::~Session() {
  // The game's statics reach into the scene: the boot goes before the application.
  progress_.reset();
  boot_.reset();
}

engine::Result<std::unique_ptr<Session>> Session::Start(SessionSetup setup) {
  using Started = engine::Result<std::unique_ptr<Session>>;
  std::unique_ptr<Session> session(new Session(setup));
  engine::Application& app = *session->app_;
  app.scene().GetSystem<engine::Screen>().SetSize(setup.width, setup.height);
  app.scene().GetSystem<engine::Screen>().SetSafeInsets(setup.safeInsets);

  engine::Result<std::unique_ptr<BaseCore::GameBoot>> boot =
      BaseCore::GameBoot::Start(app, {setup.assetsFolder, setup.dataFolder, setup.sceneFile});
  if (!boot) return Started::Failure(boot.error());
  session->boot_ = std::move(boot).value();
  if (setup.autoplay || setup.adsClosedByPlayer)
    app.scene().GetSystem<engine::AdMediationSdk>().SetAutoClose(false);
  // After the start-up, which clears the bus.
  session->progress_ = std::make_unique<LevelProgress>(app.clock(), setup.progressOut);
  session->progress_->WatchAds(app.scene().GetSystem<engine::AdMediationSdk>());
  // The raw pointer stays valid when the returned unique_ptr moves, since the session itself does
  // not.
  app.SetInputHook([raw = session.get()] { raw->FeedInput(); });
  return session;
}

void Session::FeedInput() {
  if (script_ && inputStatus_.ok()) inputStatus_ = script_->Feed(app_->scene());
  if (bot_) bot_->Feed(app_->scene());
}

RunSummary Session::Finish() {
  app_->Quit();
  RunSummary summary = CollectSummary(*app_, seed_, *progress_);
  if (bot_) summary.botSkill = std::string(BotSkillName(bot_->skill().level));
  // The hook is cleared before the game it feeds is torn down.
  app_->SetInputHook({});
  boot_.reset();
  return summary;
}

}  // namespace app
