#pragma once

#include <memory>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

class Clock;

// Owns every running routine of a scene and resumes them in the frame's routine phases.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const std::weak_ptr<RoutineState>& state);
  void StopAll(const Component& owner);
  void StopEverything();

  // Resumes routines waiting for a frame, for time or for a condition (after the updates).
  void ResumeFramePhase();
  // Resumes routines waiting for the end of the frame.
  void ResumeEndOfFramePhase();

  size_t runningCount() const { return entries_.size(); }
  const Clock& clock() const { return clock_; }

 private:
  friend class Routine;
  struct Entry {
    Routine::Handle handle;
    std::shared_ptr<RoutineState> state;
    std::weak_ptr<RoutineState> parent;
    Component* owner = nullptr;
    std::weak_ptr<void> ownerLife;
    bool stopRequested = false;
  };

  RoutineHandle StartChild(Routine::Handle parent, Routine child);
  RoutineHandle Launch(Component& owner, Routine::Handle handle,
                       std::weak_ptr<RoutineState> parent);
  void Resume(Entry* entry);
  bool IsDue(const Entry& entry, WaitKind phaseKind) const;
  bool OwnerCanRun(const Entry& entry) const;
  Entry* FindEntry(const RoutineState* state);
  void Finish(Entry* entry);
  void Destroy(Entry* entry);
  void Compact();

  const Clock& clock_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> executing_;
};

}  // namespace engine
