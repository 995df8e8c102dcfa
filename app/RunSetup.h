#pragma once

#include <cstdint>
#include <ostream>

#include "app/CommandLine.h"
#include "app/Session.h"

namespace app {

// The seed of a headless run without --seed.
inline constexpr uint64_t kHeadlessSeed = 1;

// What a run needs before its first frame: the script read and checked, the data folder
// resolved (and created) and locked against other game processes, the assets folder and the
// seed chosen. On failure the message is
// written to `err` and the exit code comes back in `failure`.
std::optional<SessionSetup> PrepareSession(const Options& options, std::ostream& err, int& failure);

// Ends a started run: the game quits and saves, and the summary is written when asked for.
// Returns the exit code: `code` unless writing the summary fails.
int EndRun(Session& session, const Options& options, std::ostream& err, int code);

}  // namespace app
