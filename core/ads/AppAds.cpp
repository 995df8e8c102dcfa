#include <string>
#include <utility>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/ads/AppLovinService.h"
#include "core/analytics/Analytics.h"
#include "game/GameController.h"

namespace BaseCore {

namespace {

// The first levels are the player's introduction to the game: no interstitial interrupts them.
constexpr int kLastLevelWithoutInterstitials = 2;

bool SkipAd() {
  const BaseCore::Settings* settings = App::Settings();
  return settings && settings->Cheats.SkipAd();
}

float GameTime() {
  return static_cast<float>(Platform::GameTime());
}

}  // namespace

void App::ResetTimeShowInterstitialAd() {
  _lastTimeShowInterstitialAd = GameTime();
}

bool App::CanShowAnAd() {
  return GameTime() - _lastTimeShowInterstitialAd > _delayShowInterstitialAd;
}

void App::ShowInterstitialAd(std::string_view placement, std::function<void()> onShown) {
  // Before the game controller exists no level is being played, so there is nothing between.
  const ::Game::GameController* game = Controllers::Game.Get();
  const bool earlyLevel = !game || game->CurrentLevelNumber() <= kLastLevelWithoutInterstitials;
  if (earlyLevel || SkipAd()) {
    if (onShown) onShown();
    return;
  }
  Ads::AppLovinService* service = AppLovinService();
  const bool ready = service && service->IsInterstitialsReady();
  Analytics::VideoAds(VideoAdsType::Available, placement, true,
                      ready ? "success" : "not_available");
  // Without an ad the caller is not called back: an interstitial is shown on the way to the
  // main screen, and nothing there waits for it.
  if (!ready) return;
  Analytics::VideoAds(VideoAdsType::Started, placement, true, "started");
  service->ShowInterstitial([placement = std::string(placement), onShown = std::move(onShown)] {
    ResetTimeShowInterstitialAd();
    Analytics::VideoAds(VideoAdsType::Watched, placement, true, "watched");
    if (onShown) onShown();
  });
}

void App::ShowRewardedAd(std::string_view placement, std::function<void(bool)> onShown) {
  if (SkipAd()) {
    if (onShown) onShown(true);
    return;
  }
  Ads::AppLovinService* service = AppLovinService();
  const bool ready = service && service->IsRewardedReady();
  Analytics::VideoAds(VideoAdsType::Available, placement, false,
                      ready ? "success" : "not_available");
  if (!ready) {
    if (onShown) onShown(false);
    return;
  }
  Analytics::VideoAds(VideoAdsType::Started, placement, false, "started");
  service->ShowRewarded([placement = std::string(placement),
                         onShown = std::move(onShown)](bool rewarded) {
    ResetTimeShowInterstitialAd();
    Analytics::VideoAds(VideoAdsType::Watched, placement, false, rewarded ? "watched" : "canceled");
    if (onShown) onShown(rewarded);
  });
}

}  // namespace BaseCore
