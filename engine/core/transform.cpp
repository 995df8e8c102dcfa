/*
 * Works out where objects stand in the world from a tree of local poses, and edits that tree.
 * World values are computed on request and stored through Keep, which marks the path up to the
 * root. A change of pose or parent ends in Moved, which follows those marks down to drop stored
 * values and then tells watchers, so code that writes a local field directly must call it. Points
 * and vectors travel one level at a time.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Through a level with no offset, turn or scale, a point whose coordinates are all nonzero and
// finite comes out with the same bits; a zero's sign or a NaN may not, so those take the
// arithmetic.
bool PassesIdentityUnchanged(glm::vec3 point) {
  auto plain = [](float value) { return value != 0.0f && std::abs(value) <= FLT_MAX; };
  return plain(point.x) && plain(point.y) && plain(point.z);
}

// A zero scale flattens the axis, so nothing maps back onto it but 0.
glm::vec3 DivideByScale(glm::vec3 vector, glm::vec3 scale) {
  // Dividing (4, 6, 5) by a scale of (2, 3, 0) gives (2, 2, 0), with no infinity to spread through
  // later sums.
  glm::vec3 result;
  for (int axis = 0; axis < 3; ++axis)
    result[axis] = scale[axis] != 0.0f ? vector[axis] / scale[axis] : 0.0f;
  return result;
}

// Any finite value but -0: adding a zero to it keeps its bits.
bool KeepsBitsUnderZeroSums(float value) {
  // -0 == 0 holds, so only signbit tells them apart; -0 + 0 gives +0.
  return std::abs(value) <= FLT_MAX && !(value == 0.0f && std::signbit(value));
}

// translate * rotate * scale. With a unit scale the two products only add zeros to the
// rotation's entries and the offset, which leaves them as they are unless one is -0 or not
// finite: then the products are taken, for their exact bits.
glm::mat4 LocalMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  glm::mat4 rotationMatrix = glm::mat4_cast(rotation);
  bool plain = scale == glm::vec3(1.0f);
  for (int axis = 0; plain && axis < 3; ++axis) {
    plain = KeepsBitsUnderZeroSums(position[axis]);
    for (int row = 0; plain && row < 3; ++row)
      plain = KeepsBitsUnderZeroSums(rotationMatrix[axis][row]);
  }
  if (!plain)
    return glm::translate(glm::mat4(1.0f), position) * rotationMatrix *
           glm::scale(glm::mat4(1.0f), scale);
  rotationMatrix[3] = glm::vec4(position, 1.0f);
  return rotationMatrix;
}

}  // namespace

Transform& Transform::root() {
  Transform* at = this;
  while (at->parent_)
    at = at->parent_;
  return *at;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->parent_)
    if (at == &ancestor) return true;
  return false;
}

// Leaves the transform in no list, so the caller has to put it in one. It must be in its parent's
// list beforehand, as erasing a failed find is undefined. A root's world pose is its local one, so
// that branch needs no Moved.
void Transform::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    Moved();
  } else {
    owner_->scene().RemoveRoot(*this);
  }
}

// Stopping at an unmarked transform is right only because Keep marks all ancestors: no mark here
// means nothing is stored below. Repeated writes stay cheap, since the marks are gone until a
// world value is read again.
void Transform::ForgetWorldPose() {
  if (!holdsWorldPose_) return;
  holdsWorldPose_ = false;
  keptParts_ = 0;
  for (Transform* child : children_)
    child->ForgetWorldPose();
}

// Visits each marked child even after one has reported a watcher; a short-circuit would leave
// later siblings untold. A callback must not add or remove watchers here, as the loop runs over
// the list itself.
bool Transform::TellWatchers() {
  for (TransformWatcher* watcher : watchers_)
    watcher->TransformChanged();
  bool watched = !watchers_.empty();
  for (Transform* child : children_)
    if (child->holdsWatcher_ && child->TellWatchers()) watched = true;
  holdsWatcher_ = watched;
  return watched;
}

void Transform::TellOwnWatchers() {
  for (TransformWatcher* watcher : watchers_)
    watcher->TransformChanged();
}

void Transform::MarkWatchedUpward() {
  for (Transform* at = this; at && !at->holdsWatcher_; at = at->parent_)
    at->holdsWatcher_ = true;
}

void Transform::AddWatcher(TransformWatcher& watcher) {
  if (std::find(watchers_.begin(), watchers_.end(), &watcher) == watchers_.end())
    watchers_.push_back(&watcher);
  MarkWatchedUpward();
}

// holdsWatcher_ stays set; the next TellWatchers finds the branch empty and clears it.
void Transform::RemoveWatcher(TransformWatcher& watcher) {
  std::erase(watchers_, &watcher);
}

// Without the marks on the way up, a later move of an ancestor would pass this branch by and leave
// a stale value. The climb ends at the first marked transform, whose ancestors are marked already.
void Transform::Keep(WorldPart part) const {
  keptParts_ |= part;
  for (const Transform* at = this; at && !at->holdsWorldPose_; at = at->parent_)
    at->holdsWorldPose_ = true;
}

// Refusals come before anything changes. The world pose is read under the old parent, then turned
// into a local one under the new parent. With worldPositionStays false the local values stay and
// the world pose may jump.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    LogError("Transform.SetParent: \"" + owner_->name() +
             "\" cannot become a child of its own descendant");
    return;
  }
  if (parent && &parent->owner_->scene() != &owner_->scene()) {
    LogError("Transform.SetParent: \"" + owner_->name() +
             "\" and its new parent are in different scenes");
    return;
  }
  const bool wasActive = owner_->activeInHierarchy();
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();

  DetachFromParent();
  parent_ = parent;
  // DetachFromParent skips Moved for a root, yet a root can hold a matrix or inverse rotation that
  // is wrong under a parent. This call drops them.
  Moved();
  if (parent)
    parent->children_.push_back(this);
  else
    owner_->scene().AddRoot(*this);
  // Watchers below now hear of the new parents' moves.
  if (holdsWatcher_ && parent) {
    // MarkWatchedUpward stops at the first marked transform, which would be this one; clearing its
    // mark lets the climb reach the new parents.
    holdsWatcher_ = false;
    MarkWatchedUpward();
  }

  if (worldPositionStays) {
    SetPositionAndRotation(worldPosition, worldRotation);
    glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    // A world scale of 2 under a parent scale of 4 becomes a local 0.5. No local value can undo a
    // parent scale of 0, so there the world scale itself is stored.
    for (int axis = 0; axis < 3; ++axis)
      localScale_[axis] =
          parentScale[axis] != 0.0f ? worldScale[axis] / parentScale[axis] : worldScale[axis];
    Moved();
  }

  // Done last, so that Activate or Deactivate finds the lists and the pose settled.
  const bool isActive = owner_->activeInHierarchy();
  if (wasActive && !isActive) owner_->scene().Deactivate(*owner_);
  if (!wasActive && isActive) owner_->scene().Activate(*owner_);
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : owner_->scene().roots();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The transform is taken out first, so index is its final place: moving A to 2 in A B C D gives B
// C A D. Values out of range are clamped, which SetAsLastSibling relies on.
void Transform::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : owner_->scene().roots_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  auto& siblings = parent_ ? parent_->children_ : owner_->scene().roots_;
  SetSiblingIndex(static_cast<int>(siblings.size()));
}

// Goes down into the first child with each name and never turns back: if two children are called
// Body and only the second has a Head, "Body/Head" is not found. Empty names are skipped, so an
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->owner_->name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEulerDegrees(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = FromEulerDegrees(degrees);
  Moved();
}

// TransformPoint reads only local poses, so this stores a position for this transform alone, while
// rotation and lossyScale recurse and fill the non-root ancestors too.
glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (!(keptParts_ & kPosition)) {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    Keep(kPosition);
  }
  return worldPosition_;
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (!(keptParts_ & kRotation)) {
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    Keep(kRotation);
  }
  return worldRotation_;
}

// Multiplies scales axis by axis and ignores rotations, so beneath a turned parent with uneven
// scale it only approximates what localToWorldMatrix does.
glm::vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  if (!(keptParts_ & kScale)) {
    worldScale_ = parent_->lossyScale() * localScale_;
    Keep(kScale);
  }
  return worldScale_;
}

const glm::quat& Transform::InverseRotation() const {
  if (!(keptParts_ & kInverseRotation)) {
    worldInverseRotation_ = glm::inverse(rotation());
    Keep(kInverseRotation);
  }
  return worldInverseRotation_;
}

void Transform::SetPosition(glm::vec3 position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(glm::quat rotation) {
  rotation = glm::normalize(rotation);
  const glm::quat local =
      parent_ ? glm::normalize(parent_->InverseRotation() * rotation) : rotation;
  if (SameBits(localRotation_, local)) return;
  localRotation_ = local;
  Moved();
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
  // Both local values follow from the parent alone: found first, the change is told once.
  const glm::vec3 localPosition = parent_ ? parent_->InverseTransformPoint(position) : position;
  rotation = glm::normalize(rotation);
  const glm::quat localRotation =
      parent_ ? glm::normalize(parent_->InverseRotation() * rotation) : rotation;
  if (SameBits(localPosition_, localPosition) && SameBits(localRotation_, localRotation)) return;
  localPosition_ = localPosition;
  localRotation_ = localRotation;
  Moved();
}

glm::vec3 Transform::eulerAngles() const {
  return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
  SetRotation(FromEulerDegrees(degrees));
}

void Transform::SetForward(glm::vec3 direction) {
  // The dot product is the squared length, so directions shorter than about 0.000001 count as
  // zero.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, glm::vec3(0, 1, 0)));
}

glm::mat4 Transform::localToWorldMatrix() const {
  if (!(keptParts_ & kMatrix)) {
    const glm::mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    Keep(kMatrix);
  }
  return worldMatrix_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

// A unit scale alone gives 1 | 2 = 3; with a zero offset and no turn as well it gives 7. An offset
// of -0 differs in bits and is not identity.
uint8_t Transform::Shape() const {
  if (!(localShape_ & kShapeKnown)) {
    const bool unitScale = SameBits(localScale_, glm::vec3(1.0f));
    const bool identity = unitScale && SameBits(localPosition_, glm::vec3(0.0f)) &&
                          SameBits(localRotation_, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    localShape_ = kShapeKnown | (unitScale ? kUnitScale : 0) | (identity ? kIdentity : 0);
  }
  return localShape_;
}

const glm::quat& Transform::InverseLocalRotation() const {
  if (!(localShape_ & kInverseKept)) {
    // Shape assigns the whole byte, so it runs before kInverseKept is added; a later first call
    // would wipe that bit and cost another inversion.
    Shape();
    inverseLocalRotation_ = glm::inverse(localRotation_);
    localShape_ |= kInverseKept;
  }
  return inverseLocalRotation_;
}

// One level of the walk to the world: the same operations in the same order as the full
// formula, leaving out only multiplications and divisions by an exact 1.
glm::vec3 Transform::ToParentSpace(glm::vec3 point) const {
  const uint8_t shape = Shape();
  if ((shape & kIdentity) && PassesIdentityUnchanged(point)) return point;
  const glm::vec3 scaled = (shape & kUnitScale) ? point : localScale_ * point;
  // With offset (1, 0, 0), no turn and scale 2, (3, 1, 1) becomes (7, 2, 2).
  return localPosition_ + localRotation_ * scaled;
}

glm::vec3 Transform::FromParentSpace(glm::vec3 point) const {
  const uint8_t shape = Shape();
  if ((shape & kIdentity) && PassesIdentityUnchanged(point)) return point;
  // Undoes ToParentSpace in reverse: (7, 2, 2) less (1, 0, 0) is (6, 2, 2), and halving gives (3,
  // 1, 1) back.
  const glm::vec3 unrotated = InverseLocalRotation() * (point - localPosition_);
  if (shape & kUnitScale) return unrotated;
  return DivideByScale(unrotated, localScale_);
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
  for (const Transform* at = this; at; at = at->parent_)
    point = at->ToParentSpace(point);
  return point;
}

// The recursion reaches the root first and applies each level on the way back down, the opposite
// order to TransformPoint.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
  return FromParentSpace(parent_ ? parent_->InverseTransformPoint(point) : point);
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
  return InverseRotation() * direction;
}

glm::vec3 Transform::TransformVector(glm::vec3 vector) const {
  for (const Transform* at = this; at; at = at->parent_) {
    const uint8_t shape = at->Shape();
    if ((shape & kIdentity) && PassesIdentityUnchanged(vector)) continue;
    vector = at->localRotation_ * ((shape & kUnitScale) ? vector : at->localScale_ * vector);
  }
  return vector;
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 vector) const {
  const glm::vec3 inParent = parent_ ? parent_->InverseTransformVector(vector) : vector;
  const uint8_t shape = Shape();
  if ((shape & kIdentity) && PassesIdentityUnchanged(inParent)) return inParent;
  const glm::vec3 unrotated = InverseLocalRotation() * inParent;
  if (shape & kUnitScale) return unrotated;
  return DivideByScale(unrotated, localScale_);
}

void Transform::Translate(glm::vec3 offset, Space relativeTo) {
  // A Self offset is turned but not scaled: (0, 0, 2) moves the object 2 world units forward
  // whatever its scale.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
  // Multiplied on the right, the turn is about the object's own axes; on the left, about the
  // world's.
  glm::quat turn = FromEulerDegrees(eulerDegrees);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

// The offset from the point and the object's rotation take the same turn: 90 degrees about +Y
// around the origin carries (1, 0, 0) to (0, 0, -1). A near-zero axis has no direction to
// normalize.
void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  if (glm::dot(axis, axis) < 1e-12f) return;
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 direction = target - position();
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

}  // namespace engine
