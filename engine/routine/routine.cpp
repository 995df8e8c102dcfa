/*
 * Runs C++20 coroutines as game routines that belong to components. Launch files a coroutine as an
 * entry and resumes it at once, so its body runs up to the first wait before Start returns. Each
 * awaited object records in the promise what the routine waits for; the two phase methods test
 * that with IsDue and resume what is due. Finish and Destroy free the coroutine frame and null the
 * entry's handle, while the entry itself stays until Compact, because callers further up the stack
 * may still hold a pointer to it.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

// Terminates the program, so no exception leaves resume() and the scheduler's bookkeeping need not
// unwind.
void Routine::promise_type::unhandled_exception() {
  LogError("a routine ended with an exception; the game cannot continue safely");
  std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // The source must give up the handle, or both destructors would destroy the same frame.
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Starts the child inside the co_await. If it ends without waiting, or is empty, returning false
// lets the parent continue without suspending. The wait is recorded only afterwards, so a child
// that ends during StartChild does not find a waiting parent in Finish.
bool Routine::await_suspend(Handle awaiting) {
  RoutineScheduler* scheduler = awaiting.promise().scheduler;
  RoutineHandle child = scheduler->StartChild(awaiting, std::move(*this));
  if (!child.IsRunning()) return false;
  awaiting.promise().wait = WaitKind::Child;
  awaiting.promise().child = child.state_;
  return true;
}

bool RoutineHandle::IsRunning() const {
  auto state = state_.lock();
  return state && !state->finished;
}

void RoutineHandle::Stop() {
  if (scheduler_ && IsRunning()) scheduler_->Stop(state_);
}

// Awaiting a handle does not make the awaiter the parent, so Finish does not resume it directly;
// it goes on when a frame phase finds the routine finished.
bool RoutineHandle::await_suspend(Routine::Handle awaiting) {
  awaiting.promise().wait = WaitKind::Child;
  awaiting.promise().child = state_;
  return true;
}

template <WaitKind Kind>
void detail::SimpleWait<Kind>::await_suspend(Routine::Handle awaiting) {
  auto& promise = awaiting.promise();
  const Clock& clock = promise.scheduler->clock();
  promise.wait = Kind;
  // The frame number makes even a wait of zero seconds last until a later frame.
  promise.waitFrame = clock.frameCount();
  if constexpr (Kind == WaitKind::GameSeconds) promise.waitUntilTime = clock.time() + seconds;
  if constexpr (Kind == WaitKind::RealSeconds)
    promise.waitUntilTime = clock.unscaledTime() + seconds;
}

// The template's body is visible only here, so each kind used in other source files must be
// instantiated here to link.
template struct detail::SimpleWait<WaitKind::NextFrame>;
template struct detail::SimpleWait<WaitKind::EndOfFrame>;
template struct detail::SimpleWait<WaitKind::GameSeconds>;
template struct detail::SimpleWait<WaitKind::RealSeconds>;

void WaitUntil::await_suspend(Routine::Handle awaiting) {
  auto& promise = awaiting.promise();
  promise.wait = WaitKind::Until;
  promise.waitFrame = promise.scheduler->clock().frameCount();
  // The promise keeps the predicate for IsDue to call in later frames; Resume drops it.
  promise.predicate = std::move(predicate);
}

// ---- Scheduler -------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  return Launch(owner, routine.Release(), {});
}

RoutineHandle RoutineScheduler::StartChild(Routine::Handle parent, Routine child) {
  // The child takes over the parent's owner, so StopAll on that component reaches both.
  return Launch(*parent.promise().owner, child.Release(), parent.promise().state);
}

RoutineHandle RoutineScheduler::Launch(Component& owner, Routine::Handle handle,
                                       std::weak_ptr<RoutineState> parent) {
  if (!handle) return {};
  auto entry = std::make_unique<Entry>();
  entry->handle = handle;
  entry->owner = &owner;
  entry->ownerLife = owner.LifeToken();
  entry->parent = std::move(parent);
  auto& promise = handle.promise();
  // Scheduler, owner and entry must be in place before Resume, because the body runs right away
  // and its first co_await reads them from the promise.
  promise.scheduler = this;
  promise.owner = &owner;
  entry->state = promise.state;
  Entry* started = entry.get();
  entries_.push_back(std::move(entry));
  RoutineHandle result(this, started->state);
  Resume(started);
  return result;
}

bool RoutineScheduler::OwnerCanRun(const Entry& entry) const {
  // The life token comes first: once it has expired, the owner pointer must not be followed.
  if (entry.ownerLife.expired()) return false;
  const Component& owner = *entry.owner;
  return !owner.destroyRequested() && owner.gameObject().activeInHierarchy();
}

void RoutineScheduler::Resume(Entry* entry) {
  if (!entry->handle || entry->stopRequested) return;
  // A coroutine that is already running must not be resumed again.
  if (std::find(executing_.begin(), executing_.end(), entry) != executing_.end()) return;
  // An inactive or dying owner ends the routine for good; it does not pause until the object is
  // active again.
  if (!OwnerCanRun(*entry)) {
    Destroy(entry);
    return;
  }
  auto& promise = entry->handle.promise();
  // The old wait is cleared before resuming, since the body sets its next one while it runs.
  promise.wait = WaitKind::None;
  promise.predicate = nullptr;
  promise.child.reset();
  executing_.push_back(entry);
  entry->handle.resume();
  executing_.pop_back();
  // Destroy only marks a running routine; the stop is carried out here, once the body has
  // suspended.
  if (entry->stopRequested) {
    entry->stopRequested = false;
    Destroy(entry);
    return;
  }
  if (entry->handle.done()) Finish(entry);
}

void RoutineScheduler::Finish(Entry* entry) {
  std::shared_ptr<RoutineState> state = entry->state;
  // Set before the parent runs, so a handle to this routine already reports it as ended.
  state->finished = true;
  entry->handle.destroy();
  entry->handle = nullptr;
  // A parent waiting for this routine goes on at once, as if the child's body were its own.
  if (auto parentState = entry->parent.lock()) {
    if (Entry* parent = FindEntry(parentState.get())) {
      // The parent goes on only if it waits for exactly this child.
      if (parent->handle && parent->handle.promise().wait == WaitKind::Child &&
          parent->handle.promise().child.lock() == state)
        Resume(parent);
    }
  }
}

void RoutineScheduler::Destroy(Entry* entry) {
  if (!entry->handle) return;
  // A coroutine may be destroyed only while suspended, so a running one is marked and left to
  // Resume.
  if (std::find(executing_.begin(), executing_.end(), entry) != executing_.end()) {
    entry->stopRequested = true;
    return;
  }
  // Children go first, and theirs before them through the recursion. Unlike Finish, this does not
  // resume a waiting parent; IsDue lets it go on in a later frame phase.
  for (auto& other : entries_) {
    if (other->handle && other->parent.lock() == entry->state) Destroy(other.get());
  }
  entry->state->finished = true;
  entry->handle.destroy();
  entry->handle = nullptr;
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(const RoutineState* state) {
  for (auto& entry : entries_)
    if (entry->handle && entry->state.get() == state) return entry.get();
  return nullptr;
}

void RoutineScheduler::Stop(const std::weak_ptr<RoutineState>& state) {
  auto locked = state.lock();
  if (!locked) return;
  if (Entry* entry = FindEntry(locked.get())) Destroy(entry);
}

void RoutineScheduler::StopAll(const Component& owner) {
  // Indexing stays valid if destroying a frame runs code that adds entries.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry* entry = entries_[i].get();
    if (entry->handle && entry->owner == &owner) Destroy(entry);
  }
}

void RoutineScheduler::StopEverything() {
  for (auto& entry : entries_) {
    if (entry->handle) {
      entry->state->finished = true;
      entry->handle.destroy();
      entry->handle = nullptr;
    }
  }
  if (executing_.empty()) entries_.clear();
}

bool RoutineScheduler::IsDue(const Entry& entry, WaitKind phaseKind) const {
  const auto& promise = entry.handle.promise();
  // End-of-frame waits ignore waitFrame, so one made earlier in a frame is due in that same frame.
  if (phaseKind == WaitKind::EndOfFrame) return promise.wait == WaitKind::EndOfFrame;
  switch (promise.wait) {
    case WaitKind::Child: {
      auto child = promise.child.lock();
      // A child whose state is gone counts as finished, so its waiter cannot hang.
      return !child || child->finished;
    }
    case WaitKind::NextFrame:
      // A wait made in frame 10 is due from frame 11.
      return promise.waitFrame < clock_.frameCount();
    case WaitKind::GameSeconds:
      return promise.waitFrame < clock_.frameCount() &&
             clock_.time() + kTimeTolerance >= promise.waitUntilTime;
    case WaitKind::RealSeconds:
      return promise.waitFrame < clock_.frameCount() &&
             clock_.unscaledTime() + kTimeTolerance >= promise.waitUntilTime;
    case WaitKind::Until:
      // The frame test comes first, so the predicate is not called in the frame that set it.
      return promise.waitFrame < clock_.frameCount() && promise.predicate();
    default:
      return false;
  }
}

void RoutineScheduler::ResumeFramePhase() {
  // Resumed routines may start others and grow entries_, so the loop runs over a copy of the
  // pointers; newcomers wait for the next phase.
  std::vector<Entry*> snapshot;
  snapshot.reserve(entries_.size());
  for (auto& entry : entries_)
    snapshot.push_back(entry.get());
  for (Entry* entry : snapshot)
    if (entry->handle && !entry->stopRequested && IsDue(*entry, WaitKind::NextFrame)) Resume(entry);
  Compact();
}

void RoutineScheduler::ResumeEndOfFramePhase() {
  std::vector<Entry*> snapshot;
  for (auto& entry : entries_)
    if (entry->handle && IsDue(*entry, WaitKind::EndOfFrame)) snapshot.push_back(entry.get());
  // The condition is tested again because a routine resumed earlier in this loop may have stopped
  // or moved on this one.
  for (Entry* entry : snapshot)
    if (entry->handle && !entry->stopRequested && IsDue(*entry, WaitKind::EndOfFrame))
      Resume(entry);
  Compact();
}

void RoutineScheduler::Compact() {
  // While a routine runs, Resume still uses its entry, so nothing is erased.
  if (!executing_.empty()) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return !entry->handle; });
}

}  // namespace engine
