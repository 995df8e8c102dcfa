#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/ads/AppLovinInterstitials.h"
#include "core/ads/AppLovinRewarded.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/core/type_registry.h"
#include "engine/services/ad_mediation.h"

namespace engine {
class Scene;
}

namespace BaseCore::Ads {

// The game's only way to the ad mediation SDK. At creation it initialises the SDK with the
// authored key, then has its two workers (AppLovinInterstitials and AppLovinRewarded, on the
// same object) keep one ad of each kind loaded. An empty key or ad unit id switches that part
// off: the ads then report "not ready". The game has a single scene, so the service lives as
// long as the run.
//
// Gameplay does not call it directly: App's ad gate (CanShowAnAd, ShowInterstitialAd,
// ShowRewardedAd) decides when an ad is shown and reports it.
class AppLovinService : public engine::Component {
  ENGINE_TYPE(AppLovinService);

  // Sets the scene's ad network stand-in up from the authored services/ads.json under
  // `assetsFolder`. Start-up calls it before the service is created; on a bad file the error
  // (naming the file and the field) is logged and returned, and the SDK keeps its defaults.
  static engine::Status ConfigureAdNetwork(engine::Scene& scene,
                                           const std::filesystem::path& assetsFolder);

  // The workers on this object; null when the object has none.
  AppLovinInterstitials* Interstitials();
  AppLovinRewarded* Rewarded();

  bool IsRewardedReady() const;
  bool IsInterstitialsReady() const;

  // Initialises the SDK when a key is authored; the workers start once it has.
  void InitSdk();

  // Shows the loaded interstitial and calls onShown once it is closed. With none loaded,
  // onShown runs at once. A show that fails on screen never calls back; the next show
  // replaces the waiting callback.
  void ShowInterstitial(std::function<void()> onShown);
  // Shows the loaded rewarded ad; onShown(true) once the reward is earned, onShown(false)
  // when it is closed early. With none loaded, onShown(false) at once. Answered once.
  void ShowRewarded(std::function<void(bool)> onShown);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSdkInitialized();
  void InitAds();
  void OnReceived(const engine::AdReward& reward, const engine::AdInfo& adInfo);
  void OnRewardHidden(const engine::AdInfo& adInfo);
  void OnInterstitialsHidden(const engine::AdInfo& adInfo);
  engine::AdMediationSdk& Sdk() const;

  bool _showMediationDebugger = false;
  bool _isAgeRestrictedUser = false;
  std::string _sdkKey;
  std::string _interstitialAdUnitId;
  std::string _rewardedAdUnitId;
  engine::Ref<AppLovinInterstitials> _interstitials;
  engine::Ref<AppLovinRewarded> _rewarded;
  std::function<void(bool)> _rewardCallback;
  std::function<void()> _interstitialsCallback;
};
ENGINE_REGISTER(AppLovinService)

}  // namespace BaseCore::Ads
