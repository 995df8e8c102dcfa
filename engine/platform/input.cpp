/*
 * Turns queued pointer, touch and key events into one settled state per frame. The feed calls only
 * append to the queue; OnInput first expires what held for the last frame alone, then replays the
 * queue in order and hands touches to ApplyTouch. On a mobile platform ApplyTouch also drives the
 * mouse fields, so touch and mouse events share the held state and the went-down and went-up
 * flags.
 */
#include "engine/platform/input.h"

#include <algorithm>

namespace engine {

void Input::FeedMouseMove(glm::vec2 position) {
  queued_.push_back({Event::Kind::MouseMove, false, 0, TouchPhase::Moved, position});
}

void Input::FeedMouseButton(bool down, glm::vec2 position) {
  queued_.push_back({Event::Kind::MouseButton, down, 0, TouchPhase::Began, position});
}

void Input::FeedTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
  queued_.push_back({Event::Kind::Touch, false, fingerId, phase, position});
}

void Input::FeedKeyDown(Key) {
  queued_.push_back({Event::Kind::KeyDown, true, 0, TouchPhase::Began, glm::vec2(0.0f)});
}

void Input::OnInput() {
  // Touches that ended last frame are gone; the others stand still unless moved again.
  std::erase_if(touches_, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = glm::vec2(0.0f);
  }
  mouseWentDown_ = false;
  mouseWentUp_ = false;
  spaceWentDown_ = false;

  std::vector<Event> events;
  // The swap leaves queued_ empty, so an event is applied in one frame only.
  events.swap(queued_);
  for (const Event& event : events) {
    switch (event.kind) {
      case Event::Kind::MouseMove:
        mousePosition_ = event.position;
        break;
      case Event::Kind::MouseButton:
        mousePosition_ = event.position;
        // Both flags compare with the held state, so a repeated press raises nothing new. A press
        // and release in one batch set both flags and leave mouseHeld_ false.
        if (event.down && !mouseHeld_) mouseWentDown_ = true;
        if (!event.down && mouseHeld_) mouseWentUp_ = true;
        mouseHeld_ = event.down;
        break;
      case Event::Kind::Touch:
        ApplyTouch(event);
        break;
      case Event::Kind::KeyDown:
        spaceWentDown_ = true;
        break;
    }
  }
}

void Input::ApplyTouch(const Event& event) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& touch) { return touch.fingerId == event.fingerId; });
  // Must be worked out before the push_back below, which can invalidate `it`.
  const bool known = it != touches_.end() || event.phase == TouchPhase::Began;
  if (event.phase == TouchPhase::Began) {
    if (it == touches_.end()) {
      touches_.push_back({event.fingerId, event.position, glm::vec2(0.0f), TouchPhase::Began});
    } else {
      it->deltaPosition = event.position - it->position;
      it->position = event.position;
      it->phase = TouchPhase::Began;
    }
  } else if (it != touches_.end()) {
    // Adds up over the frame: moves from x = 10 to 13 and then 18 give 3 + 5 = 8.
    it->deltaPosition += event.position - it->position;
    it->position = event.position;
    // A touch that began this frame keeps reporting Began until it ends.
    if (event.phase != TouchPhase::Moved || it->phase != TouchPhase::Began) it->phase = event.phase;
  }
  // On a phone the finger that pressed first is also the mouse, until it lifts; other fingers,
  // and fingers the touch list never saw begin, leave the mouse alone.
  if (!mobile_ || !known) return;
  // New fingers are appended and erasing keeps the order, so front() is the finger listed longest.
  // The list cannot be empty here, because a Began event has just found or added its entry.
  if (!mouseHeld_ && event.phase == TouchPhase::Began &&
      touches_.front().fingerId == event.fingerId) {
    mouseFinger_ = event.fingerId;
    mouseHeld_ = true;
    mouseWentDown_ = true;
  }
  if (!mouseHeld_ || mouseFinger_ != event.fingerId) return;
  mousePosition_ = event.position;
  if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled) {
    mouseHeld_ = false;
    mouseWentUp_ = true;
  }
}

}  // namespace engine
