/*
 * Each frame is reduced to a pointer position and a short list of press and release steps, so one
 * dispatch path serves both mouse and finger. A press searches upward from the hit object for
 * handlers and stores the objects it finds; later moves and the release go to those, whatever lies
 * under the pointer by then. The gesture state kept between frames is also the argument handed to
 * the handlers, so it is updated before they are called. Input runs in a fixed order: refresh the
 * canvases, read the pointer, find the hit, deliver motion, then apply the steps.
 */
#include "engine/ui/ui_event_system.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {

bool Receives(const Component& component) {
  return component.isActiveAndEnabled() && !component.destroyRequested();
}

// The hit object or its nearest parent with an enabled handler of this kind.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
  // The search yields an object, not a component, so Execute can then call each matching handler
  // on it. An icon inside a button thus passes its press up to the button.
  for (Transform* at = start ? &start->transform() : nullptr; at; at = at->parent()) {
    for (const auto& component : at->gameObject().components())
      if (Receives(*component) && dynamic_cast<Handler*>(component.get())) return &at->gameObject();
  }
  return nullptr;
}

// Every enabled handler of this kind on the target, in component order. Handlers may add or
// remove components, so the list is taken first.
template <class Handler, class Call>
void Execute(GameObject* target, Call&& call) {
  if (!target) return;
  std::vector<Ref<Component>> components;
  for (const auto& component : target->components())
    components.emplace_back(component.get());
  for (const Ref<Component>& component : components) {
    Component* receiver = component.Get();
    // Tested again just before each call, because an earlier handler in this loop may have
    // disabled or removed this one.
    if (!receiver || !Receives(*receiver)) continue;
    if (auto* handler = dynamic_cast<Handler*>(receiver)) call(*handler);
  }
}

// A drag handler of the object that does not wait for the threshold takes the drag at once.
bool DragsFromThePress(const GameObject& target) {
  for (const auto& component : target.components()) {
    const auto* handler = dynamic_cast<const IDragHandler*>(component.get());
    if (handler && Receives(*component) && !handler->WaitsForDragThreshold()) return true;
  }
  return false;
}

bool Lifted(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

UIEventSystem::UIEventSystem(Scene& scene) : scene_(scene), input_(scene.GetSystem<Input>()) {}

void UIEventSystem::OnInput() {
  RefreshCanvases();
  const bool mousePressed = pressed_ && data_.pointerId == PointerEventData::kMouseId;
  // A mouse press in progress keeps the mouse until it ends, even if a finger lands. A tracked
  // finger keeps the touch path even with no touches left, so that ReadTouch can still report its
  // release.
  const bool touches =
      input_.isMobilePlatform() || input_.touchCount() > 0 || trackedFinger_.has_value();
  const Frame frame = !mousePressed && touches ? ReadTouch() : ReadMouse();
  // Rebuilt after the read, since ReadTouch compares against the previous frame's fingers. Done
  // earlier, every touch would look known and none could start a press.
  knownFingers_.clear();
  for (const Touch& touch : input_.touches())
    knownFingers_.push_back(touch.fingerId);

  if (!frame.present) {
    SetHovered(nullptr);
    hasPosition_ = false;
    return;
  }
  // Compared before data_ is overwritten. A mouse going from (100, 50) to (104, 50) gives a delta
  // of (4, 0); a new finger gives zero instead of a jump from the old pointer's place.
  const bool samePointer = hasPosition_ && data_.pointerId == frame.pointerId;
  data_.delta = samePointer ? frame.position - data_.position : glm::vec2(0.0f);
  data_.pointerId = frame.pointerId;
  data_.position = frame.position;
  hasPosition_ = true;

  GameObject* hit = UIRaycast(scene_, frame.position);
  // Motion goes out before the steps, so a drag receives its last movement ahead of the release.
  // An unpressed finger gets no hover here; Press gives it its enter.
  if (pressed_) {
    Move(hit);
  } else if (frame.pointerId == PointerEventData::kMouseId) {
    SetHovered(hit);
  }
  // The steps run in list order and each is checked against pressed_, so a release without a press
  // does nothing, while release then press ends the old gesture and starts a new one.
  for (Step step : frame.steps) {
    if (step == Step::Press && !pressed_) Press(hit);
    if (step == Step::Release && pressed_) Release(hit);
  }
}

void UIEventSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(&canvas)) == canvases_.end())
    canvases_.emplace_back(&canvas);
}

void UIEventSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_,
                [&](const Ref<Canvas>& known) { return !known || known.Get() == &canvas; });
}

void UIEventSystem::OnEndOfFrame() {
  RefreshCanvases();
}

// The finger being followed; otherwise the first touch when it is new this frame. A finger that
// was already down when the followed one lifted is not taken over halfway through its gesture.
UIEventSystem::Frame UIEventSystem::ReadTouch() const {
  Frame frame;
  const std::vector<Touch>& touches = input_.touches();
  if (trackedFinger_) {
    frame.present = true;
    frame.pointerId = *trackedFinger_;
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& touch) { return touch.fingerId == *trackedFinger_; });
    // The finger vanished without a lifted phase being seen. It is released at its last known
    // position, so the press cannot stay stuck.
    if (it == touches.end()) {
      frame.position = data_.position;
      frame.steps = {Step::Release};
    } else {
      frame.position = it->position;
      if (Lifted(it->phase)) frame.steps = {Step::Release};
    }
    return frame;
  }
  if (touches.empty()) return frame;
  const Touch& first = touches.front();
  const bool isNew =
      std::find(knownFingers_.begin(), knownFingers_.end(), first.fingerId) == knownFingers_.end();
  if (!isNew) return frame;
  frame.present = true;
  frame.pointerId = first.fingerId;
  frame.position = first.position;
  frame.steps = Lifted(first.phase) ? std::vector<Step>{Step::Press, Step::Release}
                                    : std::vector<Step>{Step::Press};
  return frame;
}

UIEventSystem::Frame UIEventSystem::ReadMouse() const {
  Frame frame;
  frame.present = true;
  frame.pointerId = PointerEventData::kMouseId;
  frame.position = input_.mousePosition();
  const bool down = input_.GetMouseButtonDown();
  const bool up = input_.GetMouseButtonUp();
  if (down && up) {
    // Held at the end of the frame: it was released first and pressed again.
    frame.steps = input_.GetMouseButton() ? std::vector<Step>{Step::Release, Step::Press}
                                          : std::vector<Step>{Step::Press, Step::Release};
  } else if (down) {
    frame.steps = {Step::Press};
  } else if (up) {
    frame.steps = {Step::Release};
  }
  return frame;
}

void UIEventSystem::RefreshCanvases() {
  for (Canvas* canvas : CollectRootCanvases(scene_))
    canvas->Refresh();
}

void UIEventSystem::Press(GameObject* hit) {
  pressed_ = true;
  if (data_.pointerId != PointerEventData::kMouseId) trackedFinger_ = data_.pointerId;
  data_.pressPosition = data_.position;
  data_.dragging = false;
  data_.eligibleForClick = true;
  SetHovered(hit);
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // An object with just a click handler still counts as pressed, so Move can tell it from the drag
  // object and cancel its click.
  data_.pointerPress = down ? down : click;
  data_.pointerDrag = FindHandler<IDragHandler>(hit);
  clickTarget_ = click;
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void UIEventSystem::Move(GameObject* hit) {
  SetHovered(hit);
  GameObject* drag = data_.pointerDrag.Get();
  if (!drag) return;
  // With the default 10 points and 3 pixels per point, the drag starts at 30 pixels. A threshold
  // of 0 is met even by a pointer that has not moved.
  const float threshold = DragsFromThePress(*drag)
                              ? 0.0f
                              : dragThreshold_ * scene_.GetSystem<Screen>().pixelsPerPoint();
  if (!data_.dragging && glm::distance(data_.position, data_.pressPosition) >= threshold) {
    data_.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    GameObject* press = data_.pointerPress.Get();
    if (press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      // Cleared so that Release does not send a second pointer-up.
      data_.pointerPress = nullptr;
      data_.eligibleForClick = false;
      clickTarget_ = nullptr;
    }
  }
  // The delta is this frame's motion alone. With a threshold of 10 pixels and two moves of 6 in
  // one direction, the drag begins on the second and reports 6, not 12.
  if (data_.dragging && data_.delta != glm::vec2(0.0f))
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void UIEventSystem::Release(GameObject* hit) {
  Execute<IPointerUpHandler>(data_.pointerPress.Get(),
                             [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  GameObject* click = clickTarget_.Get();
  // The handler is looked up again from the release point, so releasing over another child of the
  // same button still clicks, and a click handler disabled meanwhile gets nothing.
  if (data_.eligibleForClick && click && click == FindHandler<IPointerClickHandler>(hit))
    Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (data_.dragging)
    Execute<IEndDragHandler>(data_.pointerDrag.Get(),
                             [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  // Reset after the callbacks, so the up, click and end-drag handlers still see the gesture's
  // data.
  pressed_ = false;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
  data_.dragging = false;
  data_.eligibleForClick = false;
  clickTarget_ = nullptr;
  if (data_.pointerId != PointerEventData::kMouseId) {
    trackedFinger_.reset();
    SetHovered(nullptr);
  }
}

// Exit goes to the objects of the old chain (the hit object and its parents) that are not in
// the new one, enter to those of the new chain not in the old one; both from the hit upward.
void UIEventSystem::SetHovered(GameObject* hit) {
  std::vector<GameObject*> chain;
  for (Transform* at = hit ? &hit->transform() : nullptr; at; at = at->parent())
    chain.push_back(&at->gameObject());
  const std::vector<Ref<GameObject>> old = std::move(hoverChain_);
  // The new chain is stored before any handler runs, so hovered() already gives the new object.
  // Moving between two siblings sends exit to one and enter to the other, and nothing to their
  // shared parent.
  hoverChain_.assign(chain.begin(), chain.end());
  data_.pointerEnter = hit;
  for (const Ref<GameObject>& left : old) {
    GameObject* object = left.Get();
    if (object && std::find(chain.begin(), chain.end(), object) == chain.end())
      Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
  }
  for (GameObject* object : chain) {
    if (std::find(old.begin(), old.end(), Ref<GameObject>(object)) == old.end())
      Execute<IPointerEnterHandler>(object,
                                    [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
  }
}

}  // namespace engine
