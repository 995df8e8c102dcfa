#pragma once

namespace engine {

class Scene;

// A scene-wide service (tweens, physics, animation, user interface) that the frame loop calls
// at fixed points of the frame. Systems are created on first use and live as long as the scene.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;

  // Lower runs first within each phase.
  virtual int Order() const { return 0; }
  // Whether the system also runs while a platform overlay covers the game (see Scene::Cover):
  // the platform's own services and the input that reaches the overlay do; the game's do not.
  virtual bool RunsWhenCovered() const { return false; }
  // After the front end has fed this frame's input.
  virtual void OnInput() {}
  // Each physics step, after the components' FixedUpdate.
  virtual void OnFixedStep(float /*step*/) {}
  // After the updates and the routine phase (tweens, animators).
  virtual void OnFrameUpdate() {}
  // After the components' LateUpdate.
  virtual void OnLateUpdate() {}
  // At the end of the frame, before destroyed objects are freed.
  virtual void OnEndOfFrame() {}
};

}  // namespace engine
