#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/scene_system.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game listens to (a debug key on the desktop).
enum class Key { Space };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// The pointer and touch state of the current frame, fed by the front end (window, headless
// script, bot) between frames and settled at the start of each frame's input phase.
// Positions are screen pixels with the origin at the bottom-left corner, y up.
//
// On a mobile platform fingers are touches and the finger that pressed first also drives the
// mouse state until it lifts, as phones report it. On the desktop the left button is the mouse;
// there are no touches unless the front end feeds touch events.
class Input : public SceneSystem {
 public:
  explicit Input(Scene&) {}
  int Order() const override { return -100; }  // before the UI event system reads it
  // A finger on a full-screen ad still lands.
  bool RunsWhenCovered() const override { return true; }

  bool isMobilePlatform() const { return mobile_; }
  void SetMobilePlatform(bool mobile) { mobile_ = mobile; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[index]; }
  const std::vector<Touch>& touches() const { return touches_; }

  glm::vec2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton() const { return mouseHeld_; }          // held this frame
  bool GetMouseButtonDown() const { return mouseWentDown_; }  // pressed during the last frame
  bool GetMouseButtonUp() const { return mouseWentUp_; }      // released during the last frame
  bool GetKeyDown(Key key) const { return key == Key::Space && spaceWentDown_; }

  // Front end feed. Events queue up and apply at the next input phase in the order given, so
  // a press and a release between two frames both show in that frame.
  void FeedMouseMove(glm::vec2 position);
  void FeedMouseButton(bool down, glm::vec2 position);
  void FeedTouch(int fingerId, TouchPhase phase, glm::vec2 position);
  void FeedKeyDown(Key key);

  void OnInput() override;

 private:
  struct Event {
    enum class Kind { MouseMove, MouseButton, Touch, KeyDown } kind;
    bool down = false;
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
  };
  void ApplyTouch(const Event& event);

  bool mobile_ = false;
  std::vector<Event> queued_;
  std::vector<Touch> touches_;
  glm::vec2 mousePosition_{0.0f};
  bool mouseHeld_ = false;
  bool mouseWentDown_ = false;
  bool mouseWentUp_ = false;
  bool spaceWentDown_ = false;
  int mouseFinger_ = -1;  // on a phone: the finger that drives the mouse while it is down
};

}  // namespace engine
