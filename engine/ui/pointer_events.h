#pragma once

#include <glm/glm.hpp>

#include "engine/core/game_object.h"

namespace engine {

// The pointer as the UI event system reports it to handlers. Positions are screen pixels with
// the origin at the bottom-left corner. The mouse and a touch report the same way; only the id
// tells them apart.
struct PointerEventData {
  static constexpr int kMouseId = -1;

  int pointerId = kMouseId;       // kMouseId, or the touch's finger id
  glm::vec2 position{0.0f};       // where the pointer is now
  glm::vec2 delta{0.0f};          // movement since the previous frame
  glm::vec2 pressPosition{0.0f};  // where the current press began
  bool dragging = false;          // moved past the drag threshold while pressed
  bool eligibleForClick = false;  // the press may still end in a click
  Ref<GameObject> pointerEnter;   // the object the pointer is over
  Ref<GameObject> pointerPress;   // the object that took the press
  Ref<GameObject> pointerDrag;    // the object that takes the drag
};

// Implemented by components that want pointer events. An event goes to the object hit (the
// topmost raycast target under the pointer) or the nearest parent with a handler for it; every
// enabled component of that object implementing the handler receives it.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Goes to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and a release over the same object, without a drag taken by another object.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// Every frame the pointer moves after passing the drag threshold.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
  // False for a handler that follows the finger's smallest movement (a view turned by a drag):
  // its drag begins with the press, so the threshold holds nothing back.
  virtual bool WaitsForDragThreshold() const { return true; }
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// Enter and exit go to the object under the pointer and to each of its parents that the
// pointer newly reached or left. A touch enters when it goes down and exits when it lifts.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};

}  // namespace engine
