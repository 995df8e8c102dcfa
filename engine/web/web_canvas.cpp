/*
 * Runs a page's canvas as the game's window. Browser callbacks arrive between frames and mostly
 * just queue events in CSS pixels; PumpEvents then measures the canvas, converts the queued points
 * with that fresh size and feeds the input and the screen. Hiding the page is the exception and
 * pauses the game at once. Present copies the finished frame out, then passes on the game's
 * haptics and its wish to stay awake. The pause state is the union of two flags, hidden and
 * covered, and the listener hears changes of that union alone.
 */
#include "engine/web/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/services/haptics.h"
#include "engine/web/phone_services.h"
#include "engine/window/gl_api.h"

namespace engine {
namespace {

// The mouse stands for the finger that never lifts off the page's touch list.
constexpr long kMouseIdentifier = -1;

}  // namespace

Result<std::unique_ptr<WebCanvas>> WebCanvas::Open(const WebCanvasOptions& options) {
  using Made = Result<std::unique_ptr<WebCanvas>>;
  std::unique_ptr<WebCanvas> canvas(new WebCanvas());
  canvas->options_ = options;
  // Points into the canvas's own copy of the options, not the caller's.
  const char* selector = canvas->options_.selector.c_str();

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  // The frame is drawn into a buffer of its own and copied over; the canvas needs no samples,
  // and a multisampled canvas could not take the copy.
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  attributes.preserveDrawingBuffer = false;
  canvas->context_ = emscripten_webgl_create_context(selector, &attributes);
  // Emscripten gives a positive handle on success; zero or a negative number is an error.
  if (canvas->context_ <= 0)
    return Made::Failure("the canvas " + options.selector + " has no WebGL 2 (error " +
                         std::to_string(canvas->context_) + ")");
  emscripten_webgl_make_context_current(canvas->context_);
  // Sizes the drawing buffer before the renderer is made, so drawableSize() already holds once
  // Open returns.
  canvas->FollowLayout();

  Result<std::unique_ptr<GLRenderer>> renderer = GLRenderer::Create(options.renderer);
  if (!renderer) return Made::Failure(renderer.error());
  canvas->renderer_ = std::move(renderer).value();

  // The browser keeps this raw pointer. The object must stay at its address, which moving the
  // unique_ptr does not change, until the destructor takes the callbacks off.
  void* self = canvas.get();
  emscripten_set_touchstart_callback(selector, self, true,
                                     reinterpret_cast<em_touch_callback_func>(&OnTouch));
  emscripten_set_touchmove_callback(selector, self, true,
                                    reinterpret_cast<em_touch_callback_func>(&OnTouch));
  emscripten_set_touchend_callback(selector, self, true,
                                   reinterpret_cast<em_touch_callback_func>(&OnTouch));
  emscripten_set_touchcancel_callback(selector, self, true,
                                      reinterpret_cast<em_touch_callback_func>(&OnTouch));
  emscripten_set_mousedown_callback(selector, self, true,
                                    reinterpret_cast<em_mouse_callback_func>(&OnMouse));
  emscripten_set_mousemove_callback(selector, self, true,
                                    reinterpret_cast<em_mouse_callback_func>(&OnMouse));
  emscripten_set_mouseup_callback(selector, self, true,
                                  reinterpret_cast<em_mouse_callback_func>(&OnMouse));
  emscripten_set_mouseleave_callback(selector, self, true,
                                     reinterpret_cast<em_mouse_callback_func>(&OnMouse));
  emscripten_set_visibilitychange_callback(
      self, true, reinterpret_cast<em_visibilitychange_callback_func>(&OnVisibility));
  LogInfo(std::string("canvas: WebGL 2, ") +
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return canvas;
}

// The order matters: first the callbacks go, so no event reaches a dying object; then the context
// is made current for the renderer to free its GL objects in; the context itself goes last.
WebCanvas::~WebCanvas() {
  const char* selector = options_.selector.c_str();
  emscripten_set_touchstart_callback(selector, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(selector, nullptr, true, nullptr);
  emscripten_set_touchend_callback(selector, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(selector, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(selector, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(selector, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(selector, nullptr, true, nullptr);
  emscripten_set_mouseleave_callback(selector, nullptr, true, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
  emscripten_webgl_make_context_current(context_);
  renderer_.reset();
  emscripten_webgl_destroy_context(context_);
}

// The drawing buffer follows the canvas's laid-out size times the screen's pixel ratio.
void WebCanvas::FollowLayout() {
  double width = 0.0;
  double height = 0.0;
  emscripten_get_element_css_size(options_.selector.c_str(), &width, &height);
  // At least one CSS pixel each way, since ToPixels and the scale factors divide by this size even
  // when the canvas is laid out empty.
  cssSize_ = glm::max(glm::dvec2(width, height), glm::dvec2(1.0));
  // A 390x844 canvas on a 3x screen with a limit of 2 gets a drawing buffer of 780x1688. A page
  // zoomed out below a ratio of 1 is still drawn at 1.
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, options_.maxPixelRatio);
  const glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(cssSize_.x * ratio))),
                          std::max(1, static_cast<int>(std::lround(cssSize_.y * ratio))));
  // Setting a canvas's size clears it even when the size is the same, so it is set on a change
  // alone.
  if (pixels != drawable_) {
    drawable_ = pixels;
    emscripten_set_canvas_element_size(options_.selector.c_str(), pixels.x, pixels.y);
  }
}

// Flips the y axis, as the page counts down from the top and the engine up from the bottom. With
// 390x844 CSS pixels drawn at 780x1688, the point (100, 44) becomes (200, 1600).
glm::vec2 WebCanvas::ToPixels(glm::vec2 cssPoint) const {
  const glm::dvec2 scale = glm::dvec2(drawable_) / cssSize_;
  return glm::vec2(static_cast<float>(cssPoint.x * scale.x),
                   static_cast<float>((cssSize_.y - cssPoint.y) * scale.y));
}

int WebCanvas::OnTouch(int type, const void* raw, void* self) {
  auto& canvas = *static_cast<WebCanvas*>(self);
  const auto& event = *static_cast<const EmscriptenTouchEvent*>(raw);
  PageEvent::Kind kind = PageEvent::Kind::Move;
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = PageEvent::Kind::Down;
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) kind = PageEvent::Kind::Up;
  if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) kind = PageEvent::Kind::Cancel;
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& point = event.touches[i];
    // The list also holds fingers that did nothing in this event; without the check, one finger
    // lifting would lift the others too.
    if (!point.isChanged) continue;
    canvas.Queue({kind, static_cast<long>(point.identifier),
                  glm::vec2(static_cast<float>(point.targetX), static_cast<float>(point.targetY))});
  }
  // Handled: no scrolling, zooming or mouse events made up from the touch.
  return 1;
}

int WebCanvas::OnMouse(int type, const void* raw, void* self) {
  auto& canvas = *static_cast<WebCanvas*>(self);
  const auto& event = *static_cast<const EmscriptenMouseEvent*>(raw);
  const glm::vec2 point(static_cast<float>(event.targetX), static_cast<float>(event.targetY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // Other buttons, and a press while one is already held, are left to the browser.
      if (event.button != 0 || canvas.mouseDown_) return 0;
      canvas.mouseDown_ = true;
      canvas.Queue({PageEvent::Kind::Down, kMouseIdentifier, point});
      return 1;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      // Movement counts as dragging, with the button held; hovering is not reported to the game.
      if (canvas.mouseDown_) canvas.Queue({PageEvent::Kind::Move, kMouseIdentifier, point});
      return canvas.mouseDown_ ? 1 : 0;
    case EMSCRIPTEN_EVENT_MOUSEUP:
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      // Leaving the canvas ends the press like a release, because a button let go outside would
      // not be heard here and the finger would stay down. A leave event is not tied to a button,
      // so the button is checked for a release alone.
      if (!canvas.mouseDown_ || (type == EMSCRIPTEN_EVENT_MOUSEUP && event.button != 0)) return 0;
      canvas.mouseDown_ = false;
      canvas.Queue({PageEvent::Kind::Up, kMouseIdentifier, point});
      return 1;
    default:
      return 0;
  }
}

int WebCanvas::OnVisibility(int, const void* raw, void* self) {
  auto& canvas = *static_cast<WebCanvas*>(self);
  const auto& event = *static_cast<const EmscriptenVisibilityChangeEvent*>(raw);
  if (!event.hidden) {
    // Being shown waits in the queue, so the game goes on from the next PumpEvents, in order with
    // the touches around it.
    canvas.Queue({PageEvent::Kind::Shown, 0, {}});
    return 0;
  }
  // A hidden page gets no more frames: the game hears it now, not at the next frame.
  canvas.SetPaused(true, canvas.covered_);
  return 0;
}

// Hidden takes precedence when both hold; the text is empty while the game runs.
const char* WebCanvas::pauseReason() const {
  if (hidden_) return "the page is hidden";
  if (covered_) return "the page covers the game";
  return "";
}

// Both flags are stored before the listener is called, so paused() and pauseReason() already give
// the new state inside it. Going from hidden and covered to just covered stays paused and calls
// nobody.
void WebCanvas::SetPaused(bool hidden, bool covered) {
  const bool was = paused();
  hidden_ = hidden;
  covered_ = covered;
  if (paused() != was && pauseListener_) pauseListener_(paused());
}

void WebCanvas::FollowSafeArea(Screen& screen) {
  const SafeInsets insets = ReadSafeInsets(options_.selector, glm::dvec2(drawable_) / cssSize_);
  screen.SetSafeInsets(insets);
  // The screen is given the insets on every call; the comparison just keeps the log to one line
  // per change.
  if (insets == safeInsets_) return;
  safeInsets_ = insets;
  LogInfo("canvas: safe area insets " + std::to_string(insets.left) + " " +
          std::to_string(insets.top) + " " + std::to_string(insets.right) + " " +
          std::to_string(insets.bottom) + " px (left top right bottom)");
}

void WebCanvas::KeepAwake(bool wanted) {
  // Present asks every frame; a call goes out to the page just when the wish changes.
  if (wanted == keptAwake_) return;
  keptAwake_ = wanted;
  KeepScreenAwake(wanted);
}

// Plays the latest of the patterns the game asked for since the last frame: one motor, one
// pattern at a time.
void WebCanvas::PlayHaptics(const Haptics& haptics) {
  const int64_t played = haptics.playCount();
  if (played == hapticsPlayed_) return;
  // Noted before the pause check, so patterns asked for during a pause are dropped rather than
  // played late. If the count went from 3 to 6, the last pattern plays and the two before it are
  // skipped.
  hapticsPlayed_ = played;
  if (!haptics.played().empty() && !paused()) Vibrate(haptics.played().back().pattern);
}

void WebCanvas::PumpEvents(Application& app) {
  // Comes first, so the queued points are converted with the canvas's present size.
  FollowLayout();
  Input& input = app.scene().GetSystem<Input>();
  std::vector<PageEvent> events;
  // Empties the queue before the events are handled; whatever is queued meanwhile waits for the
  // next frame.
  events.swap(events_);
  for (const PageEvent& event : events) {
    const glm::vec2 point = ToPixels(event.cssPoint);
    switch (event.kind) {
      case PageEvent::Kind::Down:
        touches_.Down(event.identifier, point, input);
        break;
      case PageEvent::Kind::Move:
        touches_.Move(event.identifier, point, input);
        break;
      case PageEvent::Kind::Up:
      case PageEvent::Kind::Cancel:
        touches_.Up(event.identifier, point, event.kind == PageEvent::Kind::Cancel, input);
        break;
      case PageEvent::Kind::Shown:
        SetPaused(false, covered_);
        break;
    }
  }
  // The page sends no event for its notice, so it is asked each frame, after a queued Shown has
  // cleared the hidden flag.
  SetPaused(hidden_, PageCoversGame());
  Screen& screen = app.scene().GetSystem<Screen>();
  screen.SetSize(drawable_.x, drawable_.y);
  screen.SetPixelsPerPoint(static_cast<float>(drawable_.x / cssSize_.x));
  FollowSafeArea(screen);
}

void WebCanvas::Present(Application& app) {
  renderer_->Present(drawable_);
  const Scene& scene = app.scene();
  if (const Haptics* haptics = scene.FindSystem<Haptics>()) PlayHaptics(*haptics);
  const Screen* screen = scene.FindSystem<Screen>();
  // A paused game, or a scene without a Screen, gives up the wish to stay awake.
  KeepAwake(!paused() && screen && screen->sleepTimeout() == Screen::kNeverSleep);
}

}  // namespace engine
