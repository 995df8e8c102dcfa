/*
 * Copies the local pose of each transform from a start up to a stop into a flat list, and later
 * walks the live chain to tell whether its links or only its poses differ. Check alters nothing,
 * so a difference is reported again until Capture or Refresh stores the new state.
 */
#include "engine/physics/detail/pose_watch.h"

#include <cstring>

#include "engine/core/transform.h"

namespace engine::detail {

namespace {
// Bitwise, so 0.0 and -0.0 differ, while a NaN whose bits are unchanged compares equal.
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
  return std::memcmp(&a, &b, sizeof(a)) == 0;
}
bool SameBits(const glm::quat& a, const glm::quat& b) {
  return std::memcmp(&a, &b, sizeof(a)) == 0;
}
}  // namespace

void PoseWatch::Capture(const Transform& from, const Transform* stop) {
  count_ = 0;
  rest_.clear();
  for (const Transform* at = &from; at && at != stop; at = at->parent()) {
    const Link link{at, at->localPosition(), at->localRotation(), at->localScale()};
    if (count_ < kInline)
      first_[count_] = link;
    else
      rest_.push_back(link);
    ++count_;
  }
}

void PoseWatch::Refresh() {
  for (int index = 0; index < count_; ++index) {
    Link& link = index < kInline ? first_[index] : rest_[index - kInline];
    link.position = link.transform->localPosition();
    link.rotation = link.transform->localRotation();
    link.scale = link.transform->localScale();
  }
}

PoseWatch::Change PoseWatch::Check(const Transform& from, const Transform* stop) const {
  // Only live transforms are read: a remembered one is compared by address, never followed,
  // since it may have been freed after a reparenting.
  int index = 0;
  // Moved does not end the walk, since a later link may still turn the answer into Relinked.
  Change change = Change::None;
  const Transform* at = &from;
  for (; at && at != stop; at = at->parent(), ++index) {
    if (index >= count_ || link(index).transform != at) return Change::Relinked;
    const Link& remembered = link(index);
    if (!SameBits(remembered.position, at->localPosition()) ||
        !SameBits(remembered.rotation, at->localRotation()) ||
        !SameBits(remembered.scale, at->localScale()))
      change = Change::Moved;
  }
  // Catches a chain shorter than the remembered one, or one that reached the root without meeting
  // `stop`.
  if (at != stop || index != count_) return Change::Relinked;
  return change;
}

}  // namespace engine::detail
