/*
 * Translates the page's touch events into engine input and keeps a table from page identifiers to
 * finger ids. An entry made by Down lasts until Up; moves and lifts for an identifier not in the
 * table are dropped.
 */
#include "engine/web/touch_feed.h"

#include <algorithm>

#include "engine/platform/input.h"

namespace engine {

std::optional<int> TouchFeed::Find(long identifier) const {
  for (const Finger& known : fingers_)
    if (known.identifier == identifier) return known.id;
  return std::nullopt;
}

void TouchFeed::Down(long identifier, glm::vec2 point, Input& input) {
  std::optional<int> id = Find(identifier);
  // A finger that never lifted (its end lost) keeps its id.
  if (!id) {
    int free = 0;
    // With ids 0 and 2 in use, 0 is taken and 1 is free, so the new finger becomes 1.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& known) { return known.id == free; }))
      ++free;
    fingers_.push_back({identifier, free});
    id = free;
  }
  input.FeedTouch(*id, TouchPhase::Began, point);
  // Fingers that come down while another drives the mouse are touches only; after that one lifts,
  // the next Down takes over, not a finger already held.
  if (!mouseFinger_) {
    mouseFinger_ = id;
    input.FeedMouseButton(true, point);
  }
}

void TouchFeed::Move(long identifier, glm::vec2 point, Input& input) {
  const std::optional<int> id = Find(identifier);
  if (!id) return;  // it went down before the page saw it
  input.FeedTouch(*id, TouchPhase::Moved, point);
  if (mouseFinger_ == id) input.FeedMouseMove(point);
}

void TouchFeed::Up(long identifier, glm::vec2 point, bool cancelled, Input& input) {
  const std::optional<int> id = Find(identifier);
  if (!id) return;
  input.FeedTouch(*id, cancelled ? TouchPhase::Canceled : TouchPhase::Ended, point);
  if (mouseFinger_ == id) {
    input.FeedMouseButton(false, point);
    mouseFinger_.reset();
  }
  std::erase_if(fingers_, [&](const Finger& known) { return known.id == *id; });
}

}  // namespace engine
