#pragma once

#include <string>

#include "core/Event.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/services/ad_mediation.h"

namespace BaseCore::Ads {

// Keeps one rewarded ad loaded: loads at Init, again as soon as one was shown (or failed to
// show), and after a failed load with a doubling wait (see AdLoadBackoff). Passes the reward,
// the close and the revenue of the ad on screen to its listeners.
class AppLovinRewarded : public engine::Component {
  ENGINE_TYPE(AppLovinRewarded) {}

  // The player watched long enough to earn the reward; comes before OnHidden.
  Event<const engine::AdReward&, const engine::AdInfo&> OnReceived;
  // The rewarded ad on screen was closed, with or without a reward.
  Event<const engine::AdInfo&> OnHidden;
  // The ad on screen earned revenue.
  Event<const engine::AdInfo&> OnPaid;

  // Listens to the SDK's rewarded callbacks and loads the first ad. The callbacks are global
  // to the SDK: every rewarded callback reaches this worker, whatever its ad unit.
  void Init(std::string adUnitId);
  void LoadRewardedAd();

  const std::string& adUnitId() const { return _adUnitId; }
  // Failed loads in a row.
  int retryAttempt() const { return _retryAttempt; }

 private:
  void OnRewardedAdLoaded(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdLoadFailed(const std::string& adUnitId, const engine::AdError& error);
  void OnRewardedAdRevenuePaid(const engine::AdInfo& adInfo);
  void OnRewardedAdHidden(const engine::AdInfo& adInfo);
  void OnRewardedAdDisplayFailed(const engine::AdError& error, const engine::AdInfo& adInfo);
  void OnRewardedAdReceivedReward(const engine::AdReward& reward, const engine::AdInfo& adInfo);
  engine::Routine LoadAfter(float seconds);
  engine::AdMediationSdk& Sdk() const;

  std::string _adUnitId = "YOUR_AD_UNIT_ID";
  int _retryAttempt = 0;
};
ENGINE_REGISTER(AppLovinRewarded)

}  // namespace BaseCore::Ads
