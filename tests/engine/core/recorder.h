/*
 * Provides a component that logs its lifecycle calls, and a helper that builds an application with
 * a fixed time step. A test attaches a journal, runs frames and compares the entries, whose order
 * shows the order of calls across all recorders sharing that journal. The registered fields also
 * make the component a subject for copying.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace engine::testing {

// Writes every lifecycle call it receives into a shared journal as "<label>.<call>".
class Recorder : public Component {
  // Just these three fields are registered, so Instantiate copies them and leaves the journal out:
  // a copy starts with a null journal until a test attaches one.
  ENGINE_TYPE(Recorder) {
    type.Field("label", &Recorder::label)
        .Field("peer", &Recorder::peer)
        .Field("peerObject", &Recorder::peerObject);
  }

  std::string label = "r";
  Ref<Recorder> peer;
  Ref<GameObject> peerObject;
  // Not owned. It must outlive the component, which still writes to it from OnDestroy during the
  // application's teardown.
  std::vector<std::string>* journal = nullptr;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* call) {
    // Without a journal the call is dropped, so entries begin when one is attached.
    if (journal) journal->push_back(label + "." + call);
  }
};
ENGINE_REGISTER(Recorder)

inline std::unique_ptr<Application> MakeApp(float delta = 1.0f / 60.0f) {
  return std::make_unique<Application>(std::make_unique<FixedTimeSource>(delta), 7);
}

}  // namespace engine::testing
