/*
 * Checks events, writes each as a JSON line and keeps the latest in memory. Both logging calls
 * need a successful Initialize first and then meet in Write, which builds the line, appends and
 * flushes it, and records the event.
 */
#include "engine/services/social_sdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

SocialSdk::SocialSdk(const std::filesystem::path& dataFolder) : file_(dataFolder / kFileName) {}

void SocialSdk::Initialize(std::function<void()> onInitialized,
                           std::function<void(bool isGameShown)> onHideGame) {
  onHideGame_ = std::move(onHideGame);
  // Set before the completion handler runs, so the handler can check the outcome and log events
  // straight away.
  initialized_ = !initializationFails_;
  if (onInitialized) onInitialized();
}

void SocialSdk::LogAppActivation() {
  if (!initialized_) {
    LogWarning("social SDK: app activation logged before the SDK was initialised; ignored");
    return;
  }
  Write({kActivationEvent, std::nullopt, {}});
}

void SocialSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                            SdkParams params) {
  if (!initialized_) {
    LogWarning("social SDK: app event \"" + std::string(name) +
               "\" logged before the SDK was initialised; ignored");
    return;
  }
  if (name.empty()) {
    LogWarning("social SDK: an app event without a name was dropped");
    return;
  }
  Write({std::string(name), valueToSum, MergeRepeatedKeys(std::move(params))});
}

void SocialSdk::SetGameShown(bool isGameShown) {
  if (onHideGame_) onHideGame_(isGameShown);
}

void SocialSdk::Write(SocialEvent event) {
  std::string line = "{\"event\": " + JsonQuoted(event.name);
  if (event.valueToSum) line += ", \"valueToSum\": " + nlohmann::json(*event.valueToSum).dump();
  line += ", \"params\": " + JsonObject(event.params) + "}";
  file_.Append(std::move(line));
  // If this fails, the line stays waiting in file_ and goes out with a later event's flush; the
  // event is recorded below either way.
  file_.Flush();
  // The event is moved from here, so the line must be built before this.
  events_.push_back(std::move(event));
  if (events_.size() > kKeptEvents) events_.pop_front();
}

}  // namespace engine
