/*
 * Routes engine log lines into the page's console: the sink installed here turns each level into a
 * number, and the script picks the console call from it.
 */
#include "engine/web/browser_console.h"

#include <emscripten.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, graverun_console, (int level, const char* text), {
  const line = UTF8ToString(text);
  if (level === 2) console.error(line); else if (level === 1) console.warn(line); else console.info(line);
});
// clang-format on

}  // namespace

void LogToBrowserConsole() {
  SetLogSink([](LogLevel level, std::string_view message) {
    // A string_view need not end in a zero byte, which UTF8ToString reads up to.
    const std::string line(message);
    graverun_console(level == LogLevel::Error     ? 2
                     : level == LogLevel::Warning ? 1
                                                  : 0,
                     line.c_str());
  });
}

}  // namespace engine
