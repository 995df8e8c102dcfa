#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

namespace engine::detail {

// Notices that game code moved an object, or one of its parents, or reparented it, without a
// notification from the transform: it remembers the local poses along the parent chain and
// compares them bit for bit. A check costs a few loads per link, so every simulated object can
// be checked every step; the first links are kept inline, where the check finds them at once.
class PoseWatch {
 public:
  enum class Change { None, Moved, Relinked };

  // Remembers the chain from `from` up to, not including, `stop` (null: up to the root).
  void Capture(const Transform& from, const Transform* stop);
  Change Check(const Transform& from, const Transform* stop) const;
  // Takes the present local poses of the remembered chain, for when only poses along it may
  // have changed since the last Capture or Check (the transforms are known to be alive and
  // linked as remembered).
  void Refresh();
  int depth() const { return count_; }

 private:
  struct Link {
    const Transform* transform;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  static constexpr int kInline = 2;
  const Link& link(int index) const {
    return index < kInline ? first_[index] : rest_[index - kInline];
  }

  int count_ = 0;
  std::array<Link, kInline> first_{};
  std::vector<Link> rest_;
};

}  // namespace engine::detail
