/*
 * Turns each named event into one buffered JSON line and keeps a copy in memory, with the
 * destructor flushing what is left.
 */
#include "engine/services/analytics_sdk.h"

#include "engine/core/log.h"

namespace engine {

AnalyticsSdk::AnalyticsSdk(const std::filesystem::path& dataFolder)
    : file_(dataFolder / kFileName) {}

AnalyticsSdk::~AnalyticsSdk() {
  file_.Flush();
}

void AnalyticsSdk::ReportEvent(std::string_view name, SdkParams params) {
  if (name.empty()) {
    LogWarning("analytics: an event without a name was dropped");
    return;
  }
  AnalyticsEvent event{std::string(name), MergeRepeatedKeys(std::move(params))};
  file_.Append("{\"event\": " + JsonQuoted(event.name) +
               ", \"params\": " + JsonObject(event.params) + "}");
  events_.push_back(std::move(event));
  // Each call adds a single event, so dropping one from the front is enough to keep the limit.
  if (events_.size() > kKeptEvents) events_.pop_front();
}

bool AnalyticsSdk::Flush() {
  return file_.Flush();
}

}  // namespace engine
