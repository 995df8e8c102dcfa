#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One process-wide log sink. The default writes to stderr; tests and tools replace it to
// capture lines. A message is one line without its newline.
using LogSink = std::function<void(LogLevel, std::string_view)>;

void SetLogSink(LogSink sink);
void ResetLogSink();
void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) {
  Log(LogLevel::Info, message);
}
inline void LogWarning(std::string_view message) {
  Log(LogLevel::Warning, message);
}
inline void LogError(std::string_view message) {
  Log(LogLevel::Error, message);
}

}  // namespace engine
