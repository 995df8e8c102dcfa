#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace app {

// Runs the game without a window at a fixed frame rate, for the frames or seconds asked (or
// until stopped), with the script and the bot as input; progress lines go to `out`, errors to
// `err`. Frames are drawn only for the screenshots asked for, offscreen. Returns the exit code.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
