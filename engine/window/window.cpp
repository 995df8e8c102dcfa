/*
 * Opens the SDL window with its OpenGL context and renderer, and links them to the application
 * once per frame. PumpEvents drains the SDL queue into input, pause and quit calls, then refreshes
 * the Screen and copies its display settings into members. Swap later reads those members to
 * present the frame and pace it. Developer keys mostly set flags that take effect in a later step,
 * so a screenshot asked for during event handling is written in the next Swap.
 */
#include "engine/window/window.h"

#include <ctime>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/window/dev_overlay.h"
#include "engine/window/pointer_feed.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Call it straight after the SDL call that failed, since a later SDL call may replace the stored
// error text.
std::string SdlError(const std::string& what) {
  return what + ": " + SDL_GetError();
}

// screenshot-20240131-235959.png, with -2, -3... when taken within the same second.
fs::path ScreenshotName(const fs::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path path = folder / ("screenshot-" + std::string(stamp) + ".png");
  std::error_code error;
  // The error-code overload reports false when the folder cannot be examined, so the loop ends
  // instead of throwing.
  for (int n = 2; fs::exists(path, error); ++n)
    path = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return path;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
  using Made = Result<std::unique_ptr<Window>>;
  // Filled in step by step, so a failed return at any point runs the destructor, which releases
  // just the parts made so far.
  std::unique_ptr<Window> window(new Window());
  window->screenshotFolder_ = options.screenshotFolder;

  // Touches are fed as touches (and as the mouse by PointerFeed); SDL's stand-in events would
  // count them twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (options.offscreen)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The driver hint matters only while the video subsystem starts, so the override is lifted
  // whether or not that worked.
  if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (started != 0) return Made::Failure(SdlError("SDL video does not start"));
  window->videoStarted_ = true;

  // These attributes must be set before the window is created, because SDL picks the window's
  // pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window->window_ = SDL_CreateWindow(
      options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
      options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->window_)
    return Made::Failure(SdlError("the window cannot be opened (video driver " +
                                  std::string(SDL_GetCurrentVideoDriver()) + ")"));
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) return Made::Failure(SdlError("no OpenGL 3.3 core context"));
  SDL_GL_MakeCurrent(window->window_, window->context_);
  // epoxy reports the version as major times ten plus minor, so 3.3 reads as 33.
  if (epoxy_gl_version() < 33)
    return Made::Failure("the OpenGL context is version " + std::to_string(epoxy_gl_version()) +
                         ", 3.3 is needed");

  Result<std::unique_ptr<GLRenderer>> renderer = GLRenderer::Create(options.renderer);
  if (!renderer) return Made::Failure(renderer.error());
  window->renderer_ = std::move(renderer).value();
  LogInfo(std::string("window: ") + SDL_GetCurrentVideoDriver() + " video, " +
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return window;
}

Window::Window() : pointer_(std::make_unique<PointerFeed>()) {}

Window::~Window() {
  // The overlay and the renderer hold GL objects, so the context is made current and both go
  // before it is deleted. The window outlives its context, and the video subsystem stops last.
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  overlay_.reset();
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
  glm::ivec2 size(0);
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

bool Window::PumpEvents(Application& app) {
  Input& input = app.scene().GetSystem<Input>();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Developer keys come before the overlay, so F1 can still close it while it captures the
    // keyboard. Auto-repeats are left out, otherwise holding F1 would flip it on and off.
    if (event.type == SDL_KEYDOWN && !event.key.repeat && HandleDeveloperKey(event.key.keysym.sym))
      continue;
    // An event the overlay captures goes no further: neither the game's input nor the window
    // handling below sees it.
    if (overlayVisible_ && overlay_ && overlay_->Capture(event)) continue;
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        app.Quit();
        break;
      // Going to the background and coming back are treated as minimising and restoring, so they
      // share the same pause logic.
      case SDL_APP_WILLENTERBACKGROUND:
        HandleWindowEvent(SDL_WINDOWEVENT_MINIMIZED, app);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        HandleWindowEvent(SDL_WINDOWEVENT_RESTORED, app);
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window.event, app);
        break;
      case SDL_KEYDOWN:
        if (!event.key.repeat && event.key.keysym.sym == SDLK_SPACE) input.FeedKeyDown(Key::Space);
        break;
      default:
        pointer_->Feed(event, input, size(), drawableSize());
        break;
    }
  }
  // Sizes are read after the queue is empty, so the coming frame sees the latest resize. With 1080
  // pixels across 540 window points the Screen gets 2 pixels per point; a zero width keeps the
  // previous ratio rather than dividing by it.
  Screen& screen = app.scene().GetSystem<Screen>();
  const glm::ivec2 pixels = drawableSize();
  screen.SetSize(pixels.x, pixels.y);
  if (const glm::ivec2 points = size(); points.x > 0)
    screen.SetPixelsPerPoint(static_cast<float>(pixels.x) / static_cast<float>(points.x));
  screen.SetSystemMemoryMegabytes(SDL_GetSystemRAM());
  ApplyDisplaySettings(screen);
  if (overlayVisible_ && overlay_) overlay_->Build(app);
  return !app.quitting();
}

bool Window::HandleDeveloperKey(int key) {
  switch (key) {
    case SDLK_F1:
      // The overlay is made on the first F1 and kept afterwards. If that fails the key still
      // counts as handled, visibility stays off and the next press tries again.
      if (!overlay_) {
        Result<std::unique_ptr<DevOverlay>> overlay = DevOverlay::Create(window_, context_);
        if (!overlay) {
          LogError(overlay.error());
          return true;
        }
        overlay_ = std::move(overlay).value();
      }
      overlayVisible_ = !overlayVisible_;
      return true;
    case SDLK_F3:
      renderer_->SetPhysicsDebugView(!renderer_->physicsDebugView());
      return true;
    case SDLK_F12:
      screenshotPending_ = true;
      return true;
    default:
      return false;
  }
}

void Window::HandleWindowEvent(int event, Application& app) {
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimized_ = false;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      app.Quit();
      return;
    default:
      return;
  }
  // Focus and minimising are folded into one state, and only a change of it reaches the
  // application. Losing focus and then being minimised gives one Pause; being restored without
  // focus gives nothing, and Resume waits for the focus to return.
  const bool away = minimized_ || !focused_;
  if (away == away_) return;
  away_ = away;
  if (away)
    app.Pause();
  else
    app.Resume();
}

void Window::ApplyDisplaySettings(const Screen& screen) {
  // The applied values start empty, so the first call sets both settings and later calls touch SDL
  // only on a change. The requested count is remembered even if the driver refuses it, so a
  // refusal is not retried each frame.
  if (appliedVSync_ != screen.vSyncCount()) {
    appliedVSync_ = screen.vSyncCount();
    if (screen.vSyncCount() > 0) {
      // When the driver refuses the requested interval, 2 for example, an interval of 1 is tried.
      // If that fails too, vsync counts as off and Swap paces the frames itself.
      vsyncActive_ =
          SDL_GL_SetSwapInterval(screen.vSyncCount()) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
      SDL_GL_SetSwapInterval(0);
      vsyncActive_ = false;
    }
  }
  const bool neverSleep = screen.sleepTimeout() == Screen::kNeverSleep;
  if (appliedNeverSleep_ != neverSleep) {
    appliedNeverSleep_ = neverSleep;
    if (neverSleep)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  // Kept here because Swap has no access to the Screen.
  targetFrameRate_ = screen.targetFrameRate();
}

void Window::SaveScreenshot() {
  // Cleared before the attempt, so a failed save is logged once and not repeated every frame.
  screenshotPending_ = false;
  std::error_code error;
  const fs::path folder = screenshotFolder_.empty() ? fs::current_path(error) : screenshotFolder_;
  const fs::path path = ScreenshotName(folder);
  const Status saved = renderer_->SaveScreenshot(path);
  if (!saved) {
    LogError(saved.error());
    return;
  }
  lastScreenshot_ = path;
  LogInfo("screenshot saved to " + path.string());
}

void Window::Swap() {
  // Measures from one Swap to the next, which includes the game's work and any waiting. The first
  // call has no earlier time and records nothing.
  const auto now = std::chrono::steady_clock::now();
  if (overlay_ && lastSwap_ != std::chrono::steady_clock::time_point{})
    overlay_->RecordFrameTime(std::chrono::duration<float, std::milli>(now - lastSwap_).count());
  lastSwap_ = now;

  // Taken before this frame's overlay is rendered; the overlay goes on after Present so that it
  // lies over the game's picture.
  if (screenshotPending_) SaveScreenshot();
  renderer_->Present(drawableSize());
  if (overlayVisible_ && overlay_) overlay_->Render();
  SDL_GL_SwapWindow(window_);
  // With vsync the swap itself waits for the display.
  if (!vsyncActive_) pacer_.Wait(targetFrameRate_);
}

}  // namespace engine
