/*
 * Does for rewarded ads what AppLovinInterstitials does for interstitials, and relays what happens
 * to the ad on screen. The load callbacks drive the retry count and the delayed request. The
 * reward, close and revenue callbacks are passed on through the public events, and only the close
 * among these also requests the next ad. Init must run first, since it stores the ad unit id that
 * the later requests use.
 */
#include "core/ads/AppLovinRewarded.h"

#include <utility>

#include "core/ads/AdLoadBackoff.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace BaseCore::Ads {

void AppLovinRewarded::Init(std::string adUnitId) {
  // Stored before the first request at the end of Init, which reads it.
  _adUnitId = std::move(adUnitId);
  engine::AdCallbacks& callbacks = Sdk().rewardedCallbacks();
  // The SDK outlives this worker; a callback after the worker is gone finds nobody.
  const engine::Ref<AppLovinRewarded> self(this);
  callbacks.loaded.AddListener([self](const std::string& id, const engine::AdInfo& info) {
    if (AppLovinRewarded* worker = self.Get()) worker->OnRewardedAdLoaded(id, info);
  });
  callbacks.loadFailed.AddListener([self](const std::string& id, const engine::AdError& error) {
    if (AppLovinRewarded* worker = self.Get()) worker->OnRewardedAdLoadFailed(id, error);
  });
  callbacks.revenuePaid.AddListener([self](const engine::AdInfo& info) {
    if (AppLovinRewarded* worker = self.Get()) worker->OnRewardedAdRevenuePaid(info);
  });
  callbacks.hidden.AddListener([self](const engine::AdInfo& info) {
    if (AppLovinRewarded* worker = self.Get()) worker->OnRewardedAdHidden(info);
  });
  callbacks.displayFailed.AddListener(
      [self](const engine::AdError& error, const engine::AdInfo& info) {
        if (AppLovinRewarded* worker = self.Get()) worker->OnRewardedAdDisplayFailed(error, info);
      });
  callbacks.rewardReceived.AddListener(
      [self](const engine::AdReward& reward, const engine::AdInfo& info) {
        if (AppLovinRewarded* worker = self.Get()) worker->OnRewardedAdReceivedReward(reward, info);
      });
  // Requested last, when the listeners are in place to hear the result.
  LoadRewardedAd();
}

void AppLovinRewarded::LoadRewardedAd() {
  Sdk().LoadRewardedAd(_adUnitId);
}

void AppLovinRewarded::OnRewardedAdLoaded(const std::string&, const engine::AdInfo&) {
  _retryAttempt = 0;
}

void AppLovinRewarded::OnRewardedAdLoadFailed(const std::string&, const engine::AdError&) {
  // The count is raised first, so three failures in a row ask for the waits of attempts 1, 2 and
  // 3; a load that succeeds starts the series again at 1.
  ++_retryAttempt;
  StartRoutine(LoadAfter(AdLoadBackoff(_retryAttempt)));
}

void AppLovinRewarded::OnRewardedAdRevenuePaid(const engine::AdInfo& adInfo) {
  OnPaid(adInfo);
}

void AppLovinRewarded::OnRewardedAdHidden(const engine::AdInfo& adInfo) {
  OnHidden(adInfo);
  LoadRewardedAd();
}

// The caller of the failed show hears nothing; the next show replaces its callback.
void AppLovinRewarded::OnRewardedAdDisplayFailed(const engine::AdError&, const engine::AdInfo&) {
  LoadRewardedAd();
}

// Makes no load request: the ad is still to be closed, and OnRewardedAdHidden asks for the next
// one then.
void AppLovinRewarded::OnRewardedAdReceivedReward(const engine::AdReward& reward,
                                                  const engine::AdInfo& adInfo) {
  OnReceived(reward, adInfo);
}

engine::Routine AppLovinRewarded::LoadAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  LoadRewardedAd();
}

engine::AdMediationSdk& AppLovinRewarded::Sdk() const {
  return scene().GetSystem<engine::AdMediationSdk>();
}

}  // namespace BaseCore::Ads
