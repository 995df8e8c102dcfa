#pragma once

#include <optional>
#include <ostream>

#include "app/CommandLine.h"

namespace app {

// Plays the game in a desktop window on the wall clock until the window closes (or the frames
// or seconds asked for have run). No value when the window cannot be opened: the reason has
// been written to `err` and the caller may run headless instead. Otherwise the exit code.
std::optional<int> RunInWindow(const Options& options, std::ostream& err);

}  // namespace app
