#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum_table.h"
#include "engine/core/scene_system.h"
#include "engine/math/random.h"
#include "engine/services/ad_settings.h"
#include "engine/ui/signal.h"

namespace engine {

class Scene;

enum class AdFormat { Interstitial, Rewarded };
ENGINE_ENUM(AdFormat, Interstitial, Rewarded)

struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;
  double revenue = 0.0;
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  bool ageRestrictedUser = false;
};

// The callbacks of one ad format. Reward only comes for rewarded ads.
struct AdCallbacks {
  Signal<const std::string&, const AdInfo&> loaded;  // ad unit id, the ad
  Signal<const std::string&, const AdError&> loadFailed;
  Signal<const AdInfo&> displayed;
  Signal<const AdInfo&> clicked;
  Signal<const AdInfo&> revenuePaid;
  Signal<const AdInfo&> hidden;
  Signal<const AdError&, const AdInfo&> displayFailed;
  Signal<const AdReward&, const AdInfo&> rewardReceived;
};

// The ad mediation SDK, simulated: no network, a fill decided by a seeded random source from
// the settings (fill rate, failure codes, latencies), so a run is the same every time.
//
// Every callback arrives on the main thread in the frame update phase of a frame after the
// request was made, never inside the request. Callbacks due in the same frame come in the
// order of their due time, then of their requests; a callback caused by another callback
// (a reload after a hide) waits at least for the next frame. All times are real time.
//   initialise      -> after initializeLatency: the completion
//   load            -> after loadLatency: loaded, or load failed with a code of failureCodes
//                      (load failed at once with kErrorNotInitialized or kErrorInvalidAdUnit)
//   show (ready)    -> displayed, revenue paid; the ad is on screen (showingAd) and no longer
//                      ready; Click -> clicked; Close -> for a rewarded ad shown for at least
//                      watchTime, reward received; then hidden
//   show (not ready, or another ad on screen) -> display failed
// An ad on screen covers the scene (Scene::Cover) from the show until its hidden callback, so
// the game is paused under it and the callbacks reach a game that has not moved on.
// Headless, an ad on screen closes by itself once watched; a front end that draws the ad card
// turns that off with SetAutoClose(false) and calls Close when the player closes the card.
// Loading while a load is running or an ad is ready does nothing.
//
// A scene system, so it lives as long as the game's scene; the game's ad service configures it
// at start-up. Its random source is seeded from one draw of the scene's random, plus the
// settings' seed offset, unless SetSeed says otherwise.
class AdMediationSdk : public SceneSystem {
 public:
  static constexpr int kErrorNotInitialized = -1;
  static constexpr int kErrorInvalidAdUnit = -2;
  static constexpr int kErrorAdNotReady = -3;
  static constexpr int kErrorAlreadyShowing = -4;
  static constexpr const char* kNetworkName = "Simulated";
  static constexpr const char* kRewardLabel = "reward";
  static constexpr int kRewardAmount = 1;

  enum class AdUnitState { Idle, Loading, Ready, Showing };
  struct AdUnitStatus {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    AdUnitState state = AdUnitState::Idle;
    int loads = 0;
    int fills = 0;
    int failures = 0;
  };
  struct ShowingAd {
    AdInfo info;
    double shownAt = 0.0;  // real time
  };

  explicit AdMediationSdk(Scene& scene);
  void OnFrameUpdate() override;
  // The ad on screen is the platform's, over the game: it plays on while the game is covered.
  bool RunsWhenCovered() const override { return true; }

  void Configure(const AdSimulationSettings& settings);
  const AdSimulationSettings& settings() const { return settings_; }
  void SetSeed(uint64_t seed);

  // Initialisation. The key and the flag are read when initialising.
  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  const std::string& sdkKey() const { return sdkKey_; }
  void SetIsAgeRestrictedUser(bool restricted);
  bool isAgeRestrictedUser() const { return ageRestricted_; }
  // Without a key nothing happens (logged as an error): the game then runs without ads.
  void InitializeSdk(std::function<void(const SdkConfiguration&)> onInitialized);
  bool isInitialized() const { return initialized_; }

  // The debugger lists the ad units (adUnits) for the front end to draw.
  void ShowMediationDebugger();
  void HideMediationDebugger() { debuggerShown_ = false; }
  bool isMediationDebuggerShown() const { return debuggerShown_; }
  std::vector<AdUnitStatus> adUnits() const;

  AdCallbacks& interstitialCallbacks() { return interstitial_; }
  AdCallbacks& rewardedCallbacks() { return rewarded_; }

  void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Interstitial, adUnitId);
  }
  void ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::Interstitial, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Rewarded, adUnitId);
  }
  void ShowRewardedAd(const std::string& adUnitId) { Show(AdFormat::Rewarded, adUnitId); }

  // The ad on screen, for the front end's full-screen card.
  const ShowingAd* showingAd() const { return showing_ ? &*showing_ : nullptr; }
  double showingSeconds() const;
  // Shown for at least the watch time: closing now earns a rewarded ad's reward.
  bool isShowingAdWatched() const;
  void Click();
  void Close();
  bool autoClose() const { return autoClose_; }
  void SetAutoClose(bool autoClose) { autoClose_ = autoClose; }

 private:
  struct Unit {
    AdFormat format;
    std::string adUnitId;
    bool loading = false;
    bool ready = false;
    int loads = 0;
    int fills = 0;
    int failures = 0;
  };
  struct Pending {
    double due;
    uint64_t order;
    std::function<void()> deliver;
  };

  void Load(AdFormat format, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId);
  Unit& UnitFor(AdFormat format, const std::string& adUnitId);
  const Unit* FindUnit(AdFormat format, const std::string& adUnitId) const;
  AdCallbacks& CallbacksFor(AdFormat format);
  AdInfo InfoFor(AdFormat format, const std::string& adUnitId) const;
  void Schedule(double delay, std::function<void()> deliver);
  void FailLoad(AdFormat format, const std::string& adUnitId, AdError error);
  double now() const;

  Scene& scene_;
  AdSimulationSettings settings_;
  Random random_;
  uint64_t seedBase_;
  std::string sdkKey_;
  bool ageRestricted_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  bool debuggerShown_ = false;
  bool autoClose_ = true;
  AdCallbacks interstitial_;
  AdCallbacks rewarded_;
  std::vector<Unit> units_;
  std::optional<ShowingAd> showing_;
  std::vector<Pending> pending_;
  uint64_t nextOrder_ = 0;
};

}  // namespace engine
