#include "app/WindowRun.h"

#include <cstdlib>
#include <memory>

#include "app/RunSetup.h"
#include "app/Screenshots.h"
#include "engine/window/audio_device.h"
#include "engine/window/window.h"

namespace app {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// SDL quietly falls back to its offscreen driver when no display server is reachable, which
// would play an invisible game on the wall clock. A display is there when X11 or Wayland says
// so, or when whoever runs the game picked SDL's video driver themselves.
bool DisplayReachable() {
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER");
}

// Without a sound card the game plays on silent; the player is told once, here.
std::unique_ptr<engine::AudioDevice> OpenSound(engine::Scene& scene, std::ostream& err) {
  engine::Result<std::unique_ptr<engine::AudioDevice>> opened = engine::AudioDevice::Open(scene);
  if (opened) return std::move(opened).value();
  err << "graverun: playing without sound: " << opened.error() << "\n";
  return nullptr;
}

}  // namespace

std::optional<int> RunInWindow(const Options& options, std::ostream& err) {
  if (!DisplayReachable()) {
    err << "graverun: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n";
    return std::nullopt;
  }
  engine::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.renderer.assetsFolder = ResolveAssetsFolder(options);
  engine::Result<std::unique_ptr<engine::Window>> opened = engine::Window::Open(windowOptions);
  if (!opened) {
    err << "graverun: no window: " << opened.error() << "\n";
    return std::nullopt;
  }
  engine::Window& window = *opened.value();

  int failure = kExitOk;
  std::optional<SessionSetup> setup = PrepareSession(options, err, failure);
  if (!setup) return failure;
  setup->timeSource = std::make_unique<engine::WallClockTimeSource>();
  setup->adsClosedByPlayer = true;
  engine::Result<std::unique_ptr<Session>> started = Session::Start(std::move(*setup));
  if (!started) {
    err << "graverun: the game does not start: " << started.error() << "\n";
    return kExitBadInput;
  }
  Session& session = *started.value();
  engine::Application& app = session.app();
  std::unique_ptr<engine::AudioDevice> sound = OpenSound(app.scene(), err);

  ScreenshotSchedule shots(options.screenshots);
  const std::optional<int64_t> budget = FrameBudget(options);
  int code = kExitOk;
  for (int64_t frame = 0; (!budget || frame < *budget) && window.PumpEvents(app); ++frame) {
    app.RunFrame();
    window.renderer().Draw(app.scene());
    if (!session.inputStatus().ok()) {
      err << "graverun: " << session.inputStatus().error() << "\n";
      code = kExitRunFailed;
      break;
    }
    if (engine::Status taken = shots.TakeDue(app.clock().time(), window.renderer()); !taken.ok())
      err << "graverun: " << taken.error() << "\n";
    if (sound) sound->AfterFrame(app.clock().unscaledDeltaTime());
    window.Swap();
  }
  return EndRun(session, options, err, code);
}

}  // namespace app
