#pragma once

namespace app {

// Ctrl+C and SIGTERM end a headless run the way closing the window ends a windowed one: the
// loop notices between frames, the game saves and the summary is written.
void InstallStopSignals();
bool StopRequested();

}  // namespace app
