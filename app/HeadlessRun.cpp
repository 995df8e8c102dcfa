/*
 * Plays a run on a fixed time step without a visible window. It opens what the run needs, starts a
 * session and steps frames until the budget, a stop request or an error ends the loop. Within a
 * frame the game runs first, then the input status is checked, the sound is mixed and due
 * screenshots are drawn. Errors in the loop set the exit code and break instead of returning, so
 * the audio file is still closed and EndRun still finishes the session.
 */
#include "app/HeadlessRun.h"

#include <cstdio>
#include <memory>

#include "app/RunSetup.h"
#include "app/StopSignal.h"
#include "engine/core/clock.h"
#include "engine/render/audio_file_output.h"

#if GRAVERUN_HAS_WINDOW
#include "app/Screenshots.h"
#include "engine/window/window.h"
#endif

namespace app {
namespace {

#if GRAVERUN_HAS_WINDOW
// The renderer behind an offscreen window that nobody sees: SDL's offscreen driver draws
// through EGL without a display server. Its events are never pumped, so the screen keeps the
// size the run asked for.
std::unique_ptr<engine::Window> OpenOffscreen(const Options& options, std::ostream& err) {
  engine::WindowOptions window;
  window.offscreen = true;
  window.width = options.width;
  window.height = options.height;
  window.renderer.assetsFolder = ResolveAssetsFolder(options);
  engine::Result<std::unique_ptr<engine::Window>> opened = engine::Window::Open(window);
  if (!opened) {
    err << "graverun: screenshots need an offscreen renderer: " << opened.error() << "\n";
    return nullptr;
  }
  return std::move(opened).value();
}
#endif

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
#if GRAVERUN_HAS_WINDOW
  ScreenshotSchedule shots(options.screenshots);
  // Stays null without screenshot requests. The loop uses it only when a shot is due, and then it
  // was opened here.
  std::unique_ptr<engine::Window> offscreen;
  if (!shots.empty()) {
    offscreen = OpenOffscreen(options, err);
    if (!offscreen) return kExitRunFailed;
  }
#else
  if (!options.screenshots.empty()) {
    err << "graverun: screenshots need the window module, which this build lacks\n";
    return kExitBadInput;
  }
#endif

  // Created before PrepareSession, so a path that cannot be used ends the run before the data
  // folder is locked.
  std::unique_ptr<engine::AudioFileOutput> audioOut;
  if (options.audioOut) {
    engine::Result<std::unique_ptr<engine::AudioFileOutput>> created =
        engine::AudioFileOutput::Create(*options.audioOut);
    if (!created) {
      err << "graverun: --audio-out: " << created.error() << "\n";
      return kExitBadInput;
    }
    audioOut = std::move(created).value();
  }

  int failure = kExitOk;
  std::optional<SessionSetup> setup = PrepareSession(options, err, failure);
  if (!setup) return failure;
  // At 50 fps each frame advances the game by 0.02 s, however long it takes to compute.
  setup->timeSource =
      std::make_unique<engine::FixedTimeSource>(static_cast<float>(1.0 / options.fps));
  setup->progressOut = &out;
  engine::Result<std::unique_ptr<Session>> started = Session::Start(std::move(*setup));
  if (!started) {
    err << "graverun: the game does not start: " << started.error() << "\n";
    return kExitBadInput;
  }
  Session& session = *started.value();
  engine::Application& app = session.app();
  if (audioOut) audioOut->Attach(app.scene());

  int code = kExitOk;
  const std::optional<int64_t> budget = FrameBudget(options);
  // A budget of 3 runs frames 0, 1 and 2. Without a budget only a stop request or an error ends
  // the loop.
  for (int64_t frame = 0; !budget || frame < *budget; ++frame) {
    // A stop leaves the code at kExitOk, but screenshots still pending turn it into a failure
    // below.
    if (StopRequested()) break;
    app.RunFrame();
    if (!session.inputStatus().ok()) {
      err << "graverun: " << session.inputStatus().error() << "\n";
      code = kExitRunFailed;
      break;
    }
    if (audioOut) {
      if (engine::Status mixed = audioOut->AfterFrame(); !mixed.ok()) {
        err << "graverun: --audio-out: " << mixed.error() << "\n";
        code = kExitRunFailed;
        break;
      }
    }
#if GRAVERUN_HAS_WINDOW
    const double now = app.clock().time();
    // Skips the rest of the loop body, so per-frame work added after this line would run only on
    // frames with a shot due.
    if (!shots.Due(now)) continue;
    offscreen->renderer().Draw(app.scene());
    if (engine::Status taken = shots.TakeDue(now, offscreen->renderer()); !taken.ok()) {
      err << "graverun: " << taken.error() << "\n";
      code = kExitRunFailed;
      break;
    }
#endif
  }
#if GRAVERUN_HAS_WINDOW
  // Read before the loop, which sets the code itself: testing the code directly would report only
  // the first missed shot. After an earlier error the missed shots are a consequence and go
  // unreported.
  const bool failedAlready = code != kExitOk;
  for (const ScreenshotRequest& missed : shots.pending()) {
    if (failedAlready) break;
    char ended[64];
    std::snprintf(ended, sizeof ended, "%.2f", app.clock().time());
    err << "graverun: " << missed.file.string() << " was not taken: the run ended at game time "
        << ended << " s, before " << missed.at << " s\n";
    code = kExitRunFailed;
  }
#endif
  if (audioOut) {
    if (engine::Status closed = audioOut->Close(); !closed.ok()) {
      err << "graverun: --audio-out: " << closed.error() << "\n";
      code = kExitRunFailed;
    }
  }
  return EndRun(session, options, err, code);
}

}  // namespace app
