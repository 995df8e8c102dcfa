/*
 * Simulates an ad network inside the game: whether a load fills is decided by settings and a
 * seeded random sequence, not by a real network. Requests change state at once where they can, but
 * their outcome reaches the game through callbacks queued in pending_, which OnFrameUpdate
 * delivers once they are due. The working order is InitializeSdk, Load after that completes, Show
 * once the unit is ready, then Close. A shown ad uses up its load, so the unit must be loaded
 * again.
 */
#include "engine/services/ad_mediation.h"

#include <algorithm>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Real time adds up frame by frame in floats; a callback due "now" must not slip a frame.
constexpr double kRealTimeTolerance = 1e-6;
// Reported when a load does not fill and the settings list no failure codes; it also selects the
// "no fill" message over the generic one.
constexpr int kNoFillCode = 204;

}  // namespace

AdMediationSdk::AdMediationSdk(Scene& scene)
    : scene_(scene), random_(0), seedBase_(scene.random().NextUint32()) {
  SetSeed(seedBase_);
}

// Reseeds from the same base so that a changed seedOffset takes effect, which also restarts the
// fill sequence from its beginning.
void AdMediationSdk::Configure(const AdSimulationSettings& settings) {
  settings_ = settings;
  SetSeed(seedBase_);
}

void AdMediationSdk::SetSeed(uint64_t seed) {
  seedBase_ = seed;
  // Widening through int64_t keeps the sign of a negative offset and the unsigned sum wraps: base
  // 10 with offset -3 seeds 7.
  random_.Seed(seedBase_ + static_cast<uint64_t>(static_cast<int64_t>(settings_.seedOffset)));
}

void AdMediationSdk::OnFrameUpdate() {
  const double time = now();
  auto notDue = std::stable_partition(pending_.begin(), pending_.end(), [time](const Pending& p) {
    return p.due > time + kRealTimeTolerance;
  });
  // Due callbacks leave pending_ before any of them runs, because one may call Schedule and grow
  // it. What they schedule waits for the next OnFrameUpdate, even at zero delay.
  std::vector<Pending> due(std::make_move_iterator(notDue),
                           std::make_move_iterator(pending_.end()));
  pending_.erase(notDue, pending_.end());
  // Equal due times fall back to scheduling order, which keeps a reward ahead of the hidden
  // callback of the same ad.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Pending& callback : due)
    callback.deliver();
  if (showing_ && autoClose_ && isShowingAdWatched()) Close();
}

void AdMediationSdk::SetIsAgeRestrictedUser(bool restricted) {
  if (initialized_ || initializing_)
    LogWarning("ads: the age-restricted flag is read when initialising; set it before that");
  ageRestricted_ = restricted;
}

void AdMediationSdk::InitializeSdk(std::function<void(const SdkConfiguration&)> onInitialized) {
  if (sdkKey_.empty()) {
    LogError("ads: the SDK key is empty; the game runs without ads");
    return;
  }
  if (initialized_ || initializing_) {
    LogWarning("ads: the SDK is initialised already");
    return;
  }
  initializing_ = true;
  Schedule(settings_.initializeLatency, [this, done = std::move(onInitialized)] {
    initializing_ = false;
    initialized_ = true;
    if (done) done(SdkConfiguration{ageRestricted_});
  });
}

void AdMediationSdk::ShowMediationDebugger() {
  if (!initialized_) {
    LogWarning("ads: the mediation debugger opens once the SDK is initialised");
    return;
  }
  debuggerShown_ = true;
}

std::vector<AdMediationSdk::AdUnitStatus> AdMediationSdk::adUnits() const {
  std::vector<AdUnitStatus> statuses;
  for (const Unit& unit : units_) {
    AdUnitStatus status{unit.adUnitId, unit.format, AdUnitState::Idle,
                        unit.loads,    unit.fills,  unit.failures};
    // Showing is tested first because the same unit may already be loading its next ad while this
    // one is on screen.
    if (showing_ && showing_->info.format == unit.format &&
        showing_->info.adUnitId == unit.adUnitId) {
      status.state = AdUnitState::Showing;
    } else if (unit.ready) {
      status.state = AdUnitState::Ready;
    } else if (unit.loading) {
      status.state = AdUnitState::Loading;
    }
    statuses.push_back(status);
  }
  return statuses;
}

double AdMediationSdk::showingSeconds() const {
  return showing_ ? now() - showing_->shownAt : 0.0;
}

bool AdMediationSdk::isShowingAdWatched() const {
  return showing_ && showingSeconds() + kRealTimeTolerance >= settings_.watchTime;
}

void AdMediationSdk::Click() {
  if (!showing_) return;
  const AdInfo info = showing_->info;
  Schedule(0.0, [this, info] { CallbacksFor(info.format).clicked.Invoke(info); });
}

void AdMediationSdk::Close() {
  if (!showing_) return;
  const AdInfo info = showing_->info;
  // Worked out before showing_ is reset, since isShowingAdWatched reads it. With a watch time of
  // 5, closing after 3 seconds earns nothing.
  const bool earned = info.format == AdFormat::Rewarded && isShowingAdWatched();
  showing_.reset();
  if (earned) {
    Schedule(0.0, [this, info] {
      rewarded_.rewardReceived.Invoke(AdReward{kRewardLabel, kRewardAmount}, info);
    });
  }
  Schedule(0.0, [this, info] {
    // Uncovering waits for this delivery, so the scene is still covered while the reward callback
    // runs and uncovered by the time hidden listeners are called.
    scene_.Uncover();
    CallbacksFor(info.format).hidden.Invoke(info);
  });
}

// The fill draw lies in [0, 1) and is compared strictly, so a fillRate of 1 fills every accepted
// load and 0 fills none.
void AdMediationSdk::Load(AdFormat format, const std::string& adUnitId) {
  if (!initialized_) {
    FailLoad(format, adUnitId, {kErrorNotInitialized, "the SDK is not initialised"});
    return;
  }
  if (adUnitId.empty()) {
    FailLoad(format, adUnitId, {kErrorInvalidAdUnit, "no ad unit id"});
    return;
  }
  Unit& unit = UnitFor(format, adUnitId);
  // A repeated request ends here without a callback or a random draw, so it does not shift the
  // fills of later loads.
  if (unit.loading || unit.ready) return;
  unit.loading = true;
  ++unit.loads;
  // Decided now, in request order, so the fill sequence does not depend on frame timing.
  const bool fills = static_cast<double>(random_.NextUint32()) / 4294967296.0 < settings_.fillRate;
  int code = kNoFillCode;
  if (!fills && !settings_.failureCodes.empty())
    code = settings_.failureCodes[static_cast<size_t>(
        random_.Range(0, static_cast<int>(settings_.failureCodes.size())))];
  Schedule(settings_.loadLatency, [this, format, adUnitId, fills, code] {
    // Looked up again by key, since units_ may have grown during the latency and a reference kept
    // from the request could dangle.
    Unit& loaded = UnitFor(format, adUnitId);
    loaded.loading = false;
    if (fills) {
      loaded.ready = true;
      ++loaded.fills;
      CallbacksFor(format).loaded.Invoke(adUnitId, InfoFor(format, adUnitId));
    } else {
      ++loaded.failures;
      CallbacksFor(format).loadFailed.Invoke(
          adUnitId, AdError{code, code == kNoFillCode ? "no fill" : "simulated load failure"});
    }
  });
}

bool AdMediationSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
  const Unit* unit = FindUnit(format, adUnitId);
  return unit && unit->ready;
}

// Refusals are queued just as successes are, so listeners are not called from inside Show. A
// refused call leaves a loaded ad ready.
void AdMediationSdk::Show(AdFormat format, const std::string& adUnitId) {
  const AdInfo info = InfoFor(format, adUnitId);
  auto fail = [&](AdError error) {
    Schedule(0.0,
             [this, error, info] { CallbacksFor(info.format).displayFailed.Invoke(error, info); });
  };
  if (showing_) {
    fail({kErrorAlreadyShowing, "another ad is on screen"});
    return;
  }
  if (!IsReady(format, adUnitId)) {
    fail({kErrorAdNotReady, "no ad is loaded for this ad unit"});
    return;
  }
  UnitFor(format, adUnitId).ready = false;
  showing_ = ShowingAd{info, now()};
  scene_.Cover();
  Schedule(0.0, [this, info] { CallbacksFor(info.format).displayed.Invoke(info); });
  Schedule(0.0, [this, info] { CallbacksFor(info.format).revenuePaid.Invoke(info); });
}

// Adds the unit on first use; FindUnit only looks, so asking IsReady about an unknown unit does
// not make it appear in adUnits.
AdMediationSdk::Unit& AdMediationSdk::UnitFor(AdFormat format, const std::string& adUnitId) {
  for (Unit& unit : units_)
    if (unit.format == format && unit.adUnitId == adUnitId) return unit;
  units_.push_back({format, adUnitId});
  return units_.back();
}

const AdMediationSdk::Unit* AdMediationSdk::FindUnit(AdFormat format,
                                                     const std::string& adUnitId) const {
  for (const Unit& unit : units_)
    if (unit.format == format && unit.adUnitId == adUnitId) return &unit;
  return nullptr;
}

AdCallbacks& AdMediationSdk::CallbacksFor(AdFormat format) {
  return format == AdFormat::Rewarded ? rewarded_ : interstitial_;
}

AdInfo AdMediationSdk::InfoFor(AdFormat format, const std::string& adUnitId) const {
  return {adUnitId, format, kNetworkName, static_cast<double>(settings_.revenuePerImpression)};
}

void AdMediationSdk::Schedule(double delay, std::function<void()> deliver) {
  // A negative delay counts as zero. At time 10 a delay of 0.5 is due at 10.5 and runs in the
  // first OnFrameUpdate to reach that, within the tolerance.
  pending_.push_back({now() + std::max(delay, 0.0), nextOrder_++, std::move(deliver)});
}

void AdMediationSdk::FailLoad(AdFormat format, const std::string& adUnitId, AdError error) {
  Schedule(0.0, [this, format, adUnitId, error] {
    CallbacksFor(format).loadFailed.Invoke(adUnitId, error);
  });
}

double AdMediationSdk::now() const {
  return scene_.clock().unscaledTime();
}

}  // namespace engine
