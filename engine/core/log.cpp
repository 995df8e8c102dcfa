/*
 * Sends each message through one replaceable sink, a function-local static built on first use.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

void WriteToStderr(LogLevel level, std::string_view message) {
  const char* prefix = level == LogLevel::Error     ? "error: "
                       : level == LogLevel::Warning ? "warning: "
                                                    : "";
  // The precision limits the print, since a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

LogSink& Sink() {
  static LogSink sink = WriteToStderr;
  return sink;
}

}  // namespace

void SetLogSink(LogSink sink) {
  // Calling an empty std::function throws, so an empty sink selects stderr.
  Sink() = sink ? std::move(sink) : LogSink(WriteToStderr);
}
void ResetLogSink() {
  Sink() = WriteToStderr;
}
void Log(LogLevel level, std::string_view message) {
  Sink()(level, message);
}

}  // namespace engine
