/*
 * Starts the ad mediation SDK, hands each worker its ad unit and answers the callers of the two
 * show methods. Control runs from Awake through InitSdk to the SDK's initialised callback, and
 * only then to InitAds, which subscribes to the workers and starts them. A show stores its
 * callback in a member; the worker's event later takes it out and calls it. There is one such slot
 * per ad kind, so one show of each kind can wait for its answer at a time.
 */
#include "core/ads/AppLovinService.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/ad_settings.h"

namespace BaseCore::Ads {

engine::Status AppLovinService::ConfigureAdNetwork(engine::Scene& scene,
                                                   const std::filesystem::path& assetsFolder) {
  engine::Result<engine::AdSimulationSettings> settings =
      engine::LoadAdSimulationSettings(assetsFolder / engine::kAdSettingsAsset);
  if (!settings) {
    engine::LogError("ads: " + settings.error());
    return engine::Status::Failure(settings.error());
  }
  scene.GetSystem<engine::AdMediationSdk>().Configure(settings.value());
  return {};
}

void AppLovinService::Awake() {
  InitSdk();
}

void AppLovinService::OnDestroy() {
  // Get is used here in place of Interstitials(), so nothing is looked up on the object during
  // teardown. A worker destroyed earlier gives null and is skipped.
  if (AppLovinInterstitials* interstitials = _interstitials.Get())
    interstitials->OnHidden.Unsubscribe(this, &AppLovinService::OnInterstitialsHidden);
  if (AppLovinRewarded* rewarded = _rewarded.Get()) {
    rewarded->OnReceived.Unsubscribe(this, &AppLovinService::OnReceived);
    rewarded->OnHidden.Unsubscribe(this, &AppLovinService::OnRewardHidden);
  }
}

AppLovinInterstitials* AppLovinService::Interstitials() {
  // Looked up on first use and then kept; while the reference is empty, each call searches the
  // object again.
  if (!_interstitials) _interstitials = gameObject().GetComponent<AppLovinInterstitials>();
  return _interstitials.Get();
}

AppLovinRewarded* AppLovinService::Rewarded() {
  if (!_rewarded) _rewarded = gameObject().GetComponent<AppLovinRewarded>();
  return _rewarded.Get();
}

bool AppLovinService::IsRewardedReady() const {
  return Sdk().IsRewardedAdReady(_rewardedAdUnitId);
}

bool AppLovinService::IsInterstitialsReady() const {
  return Sdk().IsInterstitialReady(_interstitialAdUnitId);
}

void AppLovinService::InitSdk() {
  // Without a key InitializeSdk is not called here, so OnSdkInitialized does not follow and the
  // workers get no ad unit.
  if (_sdkKey.empty()) return;
  engine::AdMediationSdk& sdk = Sdk();
  // The key and the age flag are set before InitializeSdk, so that they are in place when it
  // starts.
  sdk.SetSdkKey(_sdkKey);
  sdk.SetIsAgeRestrictedUser(_isAgeRestrictedUser);
  // Initialisation answers through a callback, by which time the service may be gone; the Ref then
  // gives null and nothing runs.
  const engine::Ref<AppLovinService> self(this);
  sdk.InitializeSdk([self](const engine::SdkConfiguration&) {
    if (AppLovinService* service = self.Get()) service->OnSdkInitialized();
  });
}

void AppLovinService::OnSdkInitialized() {
  if (_showMediationDebugger) Sdk().ShowMediationDebugger();
  InitAds();
}

// The two ad kinds are set up independently. An empty id skips its kind silently, while an id
// whose worker is absent is logged and does not stop the other kind.
void AppLovinService::InitAds() {
  if (!_interstitialAdUnitId.empty()) {
    if (AppLovinInterstitials* interstitials = Interstitials()) {
      interstitials->OnHidden.Subscribe(this, &AppLovinService::OnInterstitialsHidden);
      interstitials->Init(_interstitialAdUnitId);
    } else {
      engine::LogError("ads: '" + gameObject().name() + "' has no AppLovinInterstitials");
    }
  }
  if (!_rewardedAdUnitId.empty()) {
    if (AppLovinRewarded* rewarded = Rewarded()) {
      rewarded->OnReceived.Subscribe(this, &AppLovinService::OnReceived);
      rewarded->OnHidden.Subscribe(this, &AppLovinService::OnRewardHidden);
      rewarded->Init(_rewardedAdUnitId);
    } else {
      engine::LogError("ads: '" + gameObject().name() + "' has no AppLovinRewarded");
    }
  }
}

void AppLovinService::ShowInterstitial(std::function<void()> onShown) {
  // Checked before the callback is stored, so a refused show leaves alone one that is still
  // waiting from an earlier show.
  if (!IsInterstitialsReady()) {
    if (onShown) onShown();
    return;
  }
  _interstitialsCallback = std::move(onShown);
  Sdk().ShowInterstitial(_interstitialAdUnitId);
}

void AppLovinService::ShowRewarded(std::function<void(bool)> onShown) {
  if (!IsRewardedReady()) {
    if (onShown) onShown(false);
    return;
  }
  // Stored before the show call, so the answer finds it however soon it comes.
  _rewardCallback = std::move(onShown);
  Sdk().ShowRewardedAd(_rewardedAdUnitId);
}

void AppLovinService::OnReceived(const engine::AdReward&, const engine::AdInfo&) {
  std::function<void(bool)> callback = std::exchange(_rewardCallback, nullptr);
  if (callback) callback(true);
}

// After a reward the callback is already spent, so closing answers nothing more.
void AppLovinService::OnRewardHidden(const engine::AdInfo&) {
  std::function<void(bool)> callback = std::exchange(_rewardCallback, nullptr);
  if (callback) callback(false);
}

void AppLovinService::OnInterstitialsHidden(const engine::AdInfo&) {
  // The member is emptied before the call, so a callback that starts another show can store a new
  // one without it being cleared afterwards.
  std::function<void()> callback = std::exchange(_interstitialsCallback, nullptr);
  if (callback) callback();
}

engine::AdMediationSdk& AppLovinService::Sdk() const {
  return scene().GetSystem<engine::AdMediationSdk>();
}

}  // namespace BaseCore::Ads

namespace BaseCore::Ads {

void AppLovinService::Reflect(::engine::TypeBuilder<AppLovinService>& type) {
  // Only the authored settings are listed; the worker references and waiting callbacks are
  // run-time state.
  type.Field("_showMediationDebugger", &AppLovinService::_showMediationDebugger)
      .Field("_isAgeRestrictedUser", &AppLovinService::_isAgeRestrictedUser)
      .Field("_sdkKey", &AppLovinService::_sdkKey)
      .Field("_interstitialAdUnitId", &AppLovinService::_interstitialAdUnitId)
      .Field("_rewardedAdUnitId", &AppLovinService::_rewardedAdUnitId);
}

}  // namespace BaseCore::Ads
