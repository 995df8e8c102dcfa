#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/scene_system.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Canvas;
class GameObject;
class Input;
class Scene;

// Turns the primary pointer into pointer events for the user interface, right after the input
// of the frame is settled. The primary pointer is the first touch on a phone, and the mouse
// (its left button) on the desktop unless the front end feeds touches; a second finger is not
// followed. Each frame, in this order:
//   1. the topmost raycast target under the pointer is found (see UIRaycast; a fade group that
//      does not block raycasts lets the pointer through to what lies below);
//   2. while pressed: exit/enter as the pointer leaves or reaches objects, then begin-drag once
//      it has moved `dragThreshold` logical pixels (see Screen::pixelsPerPoint) from where it
//      went down (in the first frame after the press for a drag handler that does not wait for
//      the threshold), then drag whenever it moves; the mouse also sends exit/enter when
//      hovering without a press;
//   3. a press: enter (for a touch), then pointer-down to the nearest handler up from the hit;
//   4. a release: pointer-up to the object that took the down, click when released over the
//      object whose click handler the press found, end-drag, and for a touch exit from every
//      object it was over.
// A press and a release within one frame give down, up and click in that frame. When the drag
// goes to another object than the press (a list dragged from one of its buttons), the pressed
// object gets its pointer-up as the drag begins and no click.
//
// Created by the first canvas; start-up may create it earlier with scene.GetSystem.
class UIEventSystem : public SceneSystem {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;

  explicit UIEventSystem(Scene& scene);
  int Order() const override { return -50; }  // after Input
  // The overlay's buttons take taps while the game under it is covered.
  bool RunsWhenCovered() const override { return true; }
  void OnInput() override;
  void OnEndOfFrame() override;

  // Logical pixels, so a dense screen asks for the same finger travel.
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float points) { dragThreshold_ = points; }

  // The primary pointer as last reported.
  const PointerEventData& pointer() const { return data_; }
  bool isPointerDown() const { return pressed_; }
  // The object under the primary pointer, null over the game view.
  GameObject* hovered() const { return data_.pointerEnter.Get(); }
  bool IsPointerOverUI() const { return hovered() != nullptr; }

  // The enabled canvases of the scene, in the order they were enabled (see
  // CollectRootCanvases for the draw order). Canvases enter and leave by themselves.
  const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  enum class Step { Press, Release };
  struct Frame {
    bool present = false;
    int pointerId = PointerEventData::kMouseId;
    glm::vec2 position{0.0f};
    std::vector<Step> steps;
  };
  Frame ReadTouch() const;
  Frame ReadMouse() const;
  void RefreshCanvases();
  void Press(GameObject* hit);
  void Move(GameObject* hit);
  void Release(GameObject* hit);
  void SetHovered(GameObject* hit);

  Scene& scene_;
  Input& input_;
  float dragThreshold_ = kDefaultDragThreshold;
  PointerEventData data_;
  bool pressed_ = false;
  bool hasPosition_ = false;
  Ref<GameObject> clickTarget_;
  std::vector<Ref<GameObject>> hoverChain_;
  std::optional<int> trackedFinger_;
  std::vector<int> knownFingers_;
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
