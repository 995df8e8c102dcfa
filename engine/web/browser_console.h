#pragma once

namespace engine {

// Sends the engine's log to the page's console at its own level: info lines to console.info,
// warnings to console.warn, errors to console.error (stderr alone would make each an error).
void LogToBrowserConsole();

}  // namespace engine
