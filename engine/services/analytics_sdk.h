#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/json_lines_file.h"
#include "engine/services/sdk_params.h"

namespace engine {

struct AnalyticsEvent {
  std::string name;
  SdkParams params;
  friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

// The analytics SDK, standing in for the dashboards' collector. Each reported event becomes one
// line of `analytics.jsonl` in the data folder,
//   {"event": "level_start", "params": {"level_name": "Level_03", "level_number": 3}}
// with the parameters in the order given (a repeated key keeps its first place and its last
// value). Lines are buffered like the real SDK's queue and written when Flush is asked for, and
// when the SDK goes away. The most recent reported events also stay in memory, in order.
//
// One per process: the game's start-up owns it and hands it to the analytics front door.
class AnalyticsSdk {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit AnalyticsSdk(const std::filesystem::path& dataFolder);
  ~AnalyticsSdk();
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

  // An event without a name is dropped with a warning.
  void ReportEvent(std::string_view name, SdkParams params);
  // Writes the buffered events now; false when the file could not be written (they stay
  // buffered and the error is logged).
  bool Flush();

  // Whether the device can reach any network. Nothing is sent anywhere; the game reports it.
  bool isNetworkReachable() const { return networkReachable_; }
  void SetNetworkReachable(bool reachable) { networkReachable_ = reachable; }

  // The most recent events, oldest first: at most kKeptEvents, so a long run holds memory flat.
  static constexpr size_t kKeptEvents = 64;
  const std::deque<AnalyticsEvent>& events() const { return events_; }
  const std::filesystem::path& filePath() const { return file_.path(); }
  size_t bufferedCount() const { return file_.pendingCount(); }

 private:
  JsonLinesFile file_;
  std::deque<AnalyticsEvent> events_;
  bool networkReachable_ = true;
};

}  // namespace engine
