/*
 * Holds continuations until their due time and runs them from OnEndOfFrame. The due ones are first
 * moved out of pending_, so a continuation may itself call Delay or Post; what it adds waits for
 * the next end of frame.
 */
#include "engine/core/main_thread.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

bool OwnerGone(const Ref<Component>& owner) {
  const Component* component = owner.Get();
  return !component || component->destroyRequested() || component->gameObject().destroyRequested();
}

}  // namespace

void MainThreadDispatcher::Delay(Component& owner, std::chrono::milliseconds delay,
                                 std::function<void()> continuation) {
  // A negative delay counts as zero; 250 ms becomes 0.25 s.
  const double seconds = std::max<int64_t>(delay.count(), 0) / 1000.0;
  pending_.push_back({Ref<Component>(&owner), scene_.clock().unscaledTime() + seconds, nextOrder_++,
                      std::move(continuation)});
}

void MainThreadDispatcher::OnEndOfFrame() {
  // The tolerance keeps a rounding error from pushing a wait into the following frame.
  const double now = scene_.clock().unscaledTime() + kTimeTolerance;
  std::vector<Pending> due;
  for (size_t i = 0; i < pending_.size();) {
    if (OwnerGone(pending_[i].owner)) {
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (pending_[i].dueUnscaledTime <= now) {
      due.push_back(std::move(pending_[i]));
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Pending& a, const Pending& b) { return a.order < b.order; });
  // A continuation may destroy the owner of a later one.
  for (Pending& entry : due)
    if (!OwnerGone(entry.owner)) entry.continuation();
}

}  // namespace engine
