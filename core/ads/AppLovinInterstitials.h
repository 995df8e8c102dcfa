#pragma once

#include <string>

#include "core/Event.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/services/ad_mediation.h"

namespace BaseCore::Ads {

// Keeps one interstitial loaded: loads at Init, again as soon as one was shown (or failed to
// show), and after a failed load with a doubling wait (see AdLoadBackoff).
class AppLovinInterstitials : public engine::Component {
  ENGINE_TYPE(AppLovinInterstitials) {}

  // The interstitial on screen was closed.
  Event<const engine::AdInfo&> OnHidden;

  // Listens to the SDK's interstitial callbacks and loads the first ad. The callbacks are
  // global to the SDK: every interstitial callback reaches this worker, whatever its ad unit.
  void Init(std::string adUnitId);
  void LoadInterstitial();

  const std::string& adUnitId() const { return _adUnitId; }
  // Failed loads in a row.
  int retryAttempt() const { return _retryAttempt; }

 private:
  void OnInterstitialLoaded(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialLoadFailed(const std::string& adUnitId, const engine::AdError& error);
  void OnInterstitialHidden(const engine::AdInfo& adInfo);
  void OnInterstitialDisplayFailed(const engine::AdError& error, const engine::AdInfo& adInfo);
  engine::Routine LoadAfter(float seconds);
  engine::AdMediationSdk& Sdk() const;

  std::string _adUnitId = "YOUR_AD_UNIT_ID";
  int _retryAttempt = 0;
};
ENGINE_REGISTER(AppLovinInterstitials)

}  // namespace BaseCore::Ads
