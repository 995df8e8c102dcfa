/*
 * Translates SDL mouse and finger events into calls on Input, with all points in drawable pixels.
 * Feed sorts events by type and hands fingers to FeedFinger, which looks up or allocates a small
 * id and reports the touch. The list of held fingers and the finger acting as the mouse persist
 * between events, so a finger's down, motion and up must arrive in that order.
 */
#include "engine/window/pointer_feed.h"

#include <algorithm>

#include "engine/platform/input.h"

namespace engine {
namespace {

glm::vec2 MousePoint(int x, int y, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // On a 800 x 600 window with a 1600 x 1200 drawable, mouse (100, 100) becomes (200, 1000). The
  // lower bound of 1 avoids dividing by zero for an empty window.
  const glm::vec2 toPixels = glm::vec2(drawableSize) / glm::max(glm::vec2(windowSize), 1.0f);
  return glm::vec2(static_cast<float>(x), static_cast<float>(windowSize.y - y)) * toPixels;
}

glm::vec2 TouchPoint(const SDL_TouchFingerEvent& event, glm::ivec2 drawableSize) {
  // SDL gives finger positions as fractions of the window, so the drawable size alone scales them.
  return glm::vec2(event.x, 1.0f - event.y) * glm::vec2(drawableSize);
}

}  // namespace

// Matches on both values, since finger ids from two devices may coincide.
std::optional<int> PointerFeed::Find(SDL_TouchID device, SDL_FingerID finger) const {
  for (const Finger& known : fingers_)
    if (known.device == device && known.finger == finger) return known.id;
  return std::nullopt;
}

// Call only when Find has no match, or the finger would be listed twice. With ids 0 and 2 held,
// the new finger gets 1.
int PointerFeed::Allocate(SDL_TouchID device, SDL_FingerID finger) {
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& known) { return known.id == id; }))
    ++id;
  fingers_.push_back({device, finger, id});
  return id;
}

bool PointerFeed::Feed(const SDL_Event& event, Input& input, glm::ivec2 windowSize,
                       glm::ivec2 drawableSize) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.FeedMouseMove(MousePoint(event.motion.x, event.motion.y, windowSize, drawableSize));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // True means a pointer event was recognised, even when nothing is passed on to Input.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return true;
      input.FeedMouseButton(event.type == SDL_MOUSEBUTTONDOWN,
                            MousePoint(event.button.x, event.button.y, windowSize, drawableSize));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      FeedFinger(event.tfinger, input, drawableSize);
      return true;
    default:
      return false;
  }
}

void PointerFeed::FeedFinger(const SDL_TouchFingerEvent& event, Input& input,
                             glm::ivec2 drawableSize) {
  const glm::vec2 point = TouchPoint(event, drawableSize);
  std::optional<int> id = Find(event.touchId, event.fingerId);
  if (event.type == SDL_FINGERDOWN) {
    // A finger that never lifted (its up event lost) keeps its id.
    if (!id) id = Allocate(event.touchId, event.fingerId);
    input.FeedTouch(*id, TouchPhase::Began, point);
    // A second finger does not take over the mouse, even after the first lifts; that needs a new
    // press.
    if (!input.isMobilePlatform() && !mouseFinger_) {
      mouseFinger_ = id;
      input.FeedMouseButton(true, point);
    }
    return;
  }
  if (!id) return;  // it went down before the window saw it
  const bool lifted = event.type == SDL_FINGERUP;
  input.FeedTouch(*id, lifted ? TouchPhase::Ended : TouchPhase::Moved, point);
  if (mouseFinger_ == id) {
    if (lifted)
      input.FeedMouseButton(false, point);
    else
      input.FeedMouseMove(point);
  }
  // Forgotten only after the end was reported, which frees the id for the next finger.
  if (lifted) {
    if (mouseFinger_ == id) mouseFinger_.reset();
    std::erase_if(fingers_, [&](const Finger& known) { return known.id == *id; });
  }
}

}  // namespace engine
