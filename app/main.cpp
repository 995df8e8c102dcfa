/*
 * Reads the command line and picks how the game runs. A window is tried first unless headless was
 * asked for; with no window to be had, the bot plays a headless run.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/StopSignal.h"

#if GRAVERUN_HAS_WINDOW
#include "app/WindowRun.h"
#endif

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? argv[0] : "graverun";
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  engine::Result<app::Options> parsed = app::ParseCommandLine(args);
  if (!parsed) {
    std::cerr << "graverun: " << parsed.error() << "\n\n" << app::UsageText(program);
    return app::kExitBadInput;
  }
  app::Options options = std::move(parsed).value();
  if (options.help) {
    std::cout << app::UsageText(program);
    return app::kExitOk;
  }

  if (!options.headless) {
#if GRAVERUN_HAS_WINDOW
    // Any exit code, even a failure, ends the program here; only an empty result goes on to the
    // headless run.
    if (std::optional<int> code = app::RunInWindow(options, std::cerr)) return *code;
    std::cerr << "graverun: running headless with the autoplay bot instead\n";
#else
    std::cerr << "graverun: this build has no window; running headless with the autoplay bot\n";
#endif
    options.headless = true;
    options.autoplay = true;
  }
  // Reached only by headless runs; a windowed run has returned before this.
  app::InstallStopSignals();
  return app::RunHeadless(options, std::cout, std::cerr);
}
