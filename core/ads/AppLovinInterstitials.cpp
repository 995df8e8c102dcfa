/*
 * Turns the mediation SDK's interstitial callbacks into a loop that asks for a new ad whenever the
 * last one is used up. Init registers the listeners and makes the first request. A closed or
 * undisplayable ad leads straight to another request, while a failed load leads to one after a
 * wait. The only state carried round the loop is _retryAttempt, which failures raise and a
 * successful load clears.
 */
#include "core/ads/AppLovinInterstitials.h"

#include <utility>

#include "core/ads/AdLoadBackoff.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace BaseCore::Ads {

void AppLovinInterstitials::Init(std::string adUnitId) {
  _adUnitId = std::move(adUnitId);
  // Call Init once per worker: each call adds another set of listeners, so after a second one a
  // single failed load would count twice.
  engine::AdCallbacks& callbacks = Sdk().interstitialCallbacks();
  // The SDK outlives this worker; a callback after the worker is gone finds nobody.
  const engine::Ref<AppLovinInterstitials> self(this);
  callbacks.loaded.AddListener([self](const std::string& id, const engine::AdInfo& info) {
    if (AppLovinInterstitials* worker = self.Get()) worker->OnInterstitialLoaded(id, info);
  });
  callbacks.loadFailed.AddListener([self](const std::string& id, const engine::AdError& error) {
    if (AppLovinInterstitials* worker = self.Get()) worker->OnInterstitialLoadFailed(id, error);
  });
  callbacks.hidden.AddListener([self](const engine::AdInfo& info) {
    if (AppLovinInterstitials* worker = self.Get()) worker->OnInterstitialHidden(info);
  });
  callbacks.displayFailed.AddListener(
      [self](const engine::AdError& error, const engine::AdInfo& info) {
        if (AppLovinInterstitials* worker = self.Get())
          worker->OnInterstitialDisplayFailed(error, info);
      });
  LoadInterstitial();
}

void AppLovinInterstitials::LoadInterstitial() {
  Sdk().LoadInterstitial(_adUnitId);
}

void AppLovinInterstitials::OnInterstitialLoaded(const std::string&, const engine::AdInfo&) {
  _retryAttempt = 0;
}

void AppLovinInterstitials::OnInterstitialLoadFailed(const std::string&, const engine::AdError&) {
  // Raised before the wait is worked out, so the first failure passes 1 to AdLoadBackoff, the
  // second in a row 2.
  ++_retryAttempt;
  StartRoutine(LoadAfter(AdLoadBackoff(_retryAttempt)));
}

void AppLovinInterstitials::OnInterstitialHidden(const engine::AdInfo& adInfo) {
  // Listeners hear of the close before the next request goes out.
  OnHidden(adInfo);
  LoadInterstitial();
}

// The caller of the failed show hears nothing; the next show replaces its callback.
void AppLovinInterstitials::OnInterstitialDisplayFailed(const engine::AdError&,
                                                        const engine::AdInfo&) {
  LoadInterstitial();
}

engine::Routine AppLovinInterstitials::LoadAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  LoadInterstitial();
}

engine::AdMediationSdk& AppLovinInterstitials::Sdk() const {
  return scene().GetSystem<engine::AdMediationSdk>();
}

}  // namespace BaseCore::Ads
