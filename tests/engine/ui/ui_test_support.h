#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"

namespace engine::testing {

// A portrait phone screen with one canvas at the reference resolution, so canvas units are
// screen pixels unless a test changes the screen.
struct UITest : ::testing::Test {
  Application app{std::make_unique<FixedTimeSource>(1.0f / 60.0f)};
  Scene& scene = app.scene();
  Screen& screen = scene.GetSystem<Screen>();
  Input& input = scene.GetSystem<Input>();
  Canvas* canvas = nullptr;

  UITest() {
    screen.SetSize(1080, 1920);
    canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
  }

  // A fixed-size element centred on the anchor point given in parent fractions.
  RectTransform& Element(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
    RectTransform& rect = CreateUIObject(scene, std::move(name), &parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }
  // An element with an image that catches the pointer, placed by its centre in screen pixels.
  RectTransform& Panel(std::string name, Transform& parent, glm::vec2 center, glm::vec2 size) {
    const RectTransform* parentRect = parent.gameObject().GetComponent<RectTransform>();
    glm::vec2 parentCenter = parentRect ? parentRect->GetScreenRect().center() : glm::vec2(0.0f);
    RectTransform& rect =
        Element(std::move(name), parent, glm::vec2(0.5f), center - parentCenter, size);
    rect.gameObject().AddComponent<Image>();
    return rect;
  }
  Transform& root() { return canvas->transform(); }
};

// Records every pointer event its object receives as "<object>.<event>".
struct PointerRecorder : Component,
                         IPointerDownHandler,
                         IPointerUpHandler,
                         IPointerClickHandler,
                         IBeginDragHandler,
                         IDragHandler,
                         IEndDragHandler,
                         IPointerEnterHandler,
                         IPointerExitHandler {
  ENGINE_TYPE(PointerRecorder) {}
  std::vector<std::string>* journal = nullptr;
  std::vector<PointerEventData> drags;
  bool waitsForThreshold = true;

  bool WaitsForDragThreshold() const override { return waitsForThreshold; }
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnBeginDrag(const PointerEventData&) override { Note("beginDrag"); }
  void OnDrag(const PointerEventData& data) override {
    drags.push_back(data);
    Note("drag");
  }
  void OnEndDrag(const PointerEventData&) override { Note("endDrag"); }
  void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const PointerEventData&) override { Note("exit"); }

 private:
  void Note(const std::string& event) {
    if (journal) journal->push_back(gameObject().name() + "." + event);
  }
};

// Only the handlers a plain button-like target has: down, up and click.
struct ClickRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  ENGINE_TYPE(ClickRecorder) {}
  std::vector<std::string>* journal = nullptr;
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }

 private:
  void Note(const std::string& event) {
    if (journal) journal->push_back(gameObject().name() + "." + event);
  }
};

// Feeds one pointer, either the desktop mouse or a phone's first finger, so a test runs the
// same gesture through both.
enum class PointerKind { Mouse, Touch };

class PointerDriver {
 public:
  PointerDriver(Input& input, PointerKind kind) : input_(input), kind_(kind) {
    input_.SetMobilePlatform(kind == PointerKind::Touch);
  }
  void Down(glm::vec2 at) {
    if (kind_ == PointerKind::Mouse) {
      input_.FeedMouseButton(true, at);
    } else {
      input_.FeedTouch(finger_, TouchPhase::Began, at);
    }
  }
  void MoveTo(glm::vec2 at) {
    if (kind_ == PointerKind::Mouse) {
      input_.FeedMouseMove(at);
    } else {
      input_.FeedTouch(finger_, TouchPhase::Moved, at);
    }
  }
  void Up(glm::vec2 at) {
    if (kind_ == PointerKind::Mouse) {
      input_.FeedMouseButton(false, at);
    } else {
      input_.FeedTouch(finger_, TouchPhase::Ended, at);
    }
  }

 private:
  Input& input_;
  PointerKind kind_;
  int finger_ = 3;
};

inline std::string KindName(const ::testing::TestParamInfo<PointerKind>& info) {
  return info.param == PointerKind::Mouse ? "Mouse" : "Touch";
}

// A laid-out rectangle, to a thousandth of a pixel.
inline void ExpectRect(const Rect& actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

}  // namespace engine::testing
