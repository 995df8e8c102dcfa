#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/json_lines_file.h"
#include "engine/services/sdk_params.h"

namespace engine {

struct SocialEvent {
  std::string name;
  std::optional<float> valueToSum;
  SdkParams params;
  friend bool operator==(const SocialEvent&, const SocialEvent&) = default;
};

// The social network's SDK. Initialising completes at once (or fails, when set up to, for
// testing the game's fallback), calling the completion handler. The hide handler is called with
// false while the SDK covers the game with its own screens and with true when the game shows
// again; headless nothing covers the game unless SetGameShown says so. The app activation and
// every app event become one line of `social.jsonl` in the data folder, written at once:
//   {"event": "activate_app", "params": {}}
//   {"event": "fb_mobile_tutorial_completion", "valueToSum": 1.5, "params": {"fb_success": "1"}}
// ("valueToSum" only when given). Logging before the SDK is initialised is refused with a
// warning, as the platform does.
//
// One per process: the game's start-up owns it.
class SocialSdk {
 public:
  static constexpr const char* kFileName = "social.jsonl";
  static constexpr const char* kActivationEvent = "activate_app";

  explicit SocialSdk(const std::filesystem::path& dataFolder);

  bool isInitialized() const { return initialized_; }
  void Initialize(std::function<void()> onInitialized,
                  std::function<void(bool isGameShown)> onHideGame);
  void LogAppActivation();
  void LogAppEvent(std::string_view name, std::optional<float> valueToSum, SdkParams params);

  // Makes the next Initialize fail (the SDK stays uninitialised, the completion still runs).
  void SetInitializationFails(bool fails) { initializationFails_ = fails; }
  // The SDK's own screens covering (false) or uncovering (true) the game.
  void SetGameShown(bool isGameShown);

  // The most recent events, oldest first: at most kKeptEvents, so a long run holds memory flat.
  static constexpr size_t kKeptEvents = 64;
  const std::deque<SocialEvent>& events() const { return events_; }
  const std::filesystem::path& filePath() const { return file_.path(); }

 private:
  void Write(SocialEvent event);

  JsonLinesFile file_;
  std::deque<SocialEvent> events_;
  std::function<void(bool)> onHideGame_;
  bool initialized_ = false;
  bool initializationFails_ = false;
};

}  // namespace engine
