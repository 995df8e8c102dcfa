/*
 * Computes element rectangles from anchors, pivot and size delta, and keeps the anchored position
 * and the transform's local position in agreement. Sizes are worked out by walking up the parents,
 * while positions are reconciled lazily: reads that depend on placement sync first, and the last
 * synced local position and anchor reference show which side has changed. World and screen queries
 * sync the whole ancestor chain before they use the transform.
 */
#include "engine/ui/rect_transform.h"

#include <optional>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"

namespace engine {

glm::vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
  ChangeLayout([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
  ChangeLayout([&] { anchorMax_ = anchor; });
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  ChangeLayout([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::SetPivot(glm::vec2 pivot) {
  ChangeLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(glm::vec2 delta) {
  ChangeLayout([&] { sizeDelta_ = delta; });
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  // Written straight through without a sync first, so a transform move not yet synced is
  // overwritten.
  anchoredPosition_ = position;
  WriteLocalPosition();
}

void RectTransform::SetSize(glm::vec2 size) {
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent ? parent->rect().size() : glm::vec2(0.0f);
  // Inverse of the size formula in RectInParent: for a parent 400 wide and anchors 0.25 to 0.75, a
  // size of 300 needs a delta of 100.
  SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

Rect RectTransform::rect() const {
  const RectTransform* parent = parentRect();
  // Needs no sync, because the rectangle depends on anchors, pivots and size deltas but not on
  // positions. Without a parent rectangle the size is just the size delta.
  return RectInParent(parent ? parent->rect().size() : glm::vec2(0.0f));
}

Rect RectTransform::RectInParent(glm::vec2 parentSize) const {
  const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  // Local space has its origin at the pivot: a 200x100 element with pivot 0.5 starts at (-100,
  // -50).
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  // The world matrix depends on each ancestor's position, so the chain must be synced before
  // TransformPoint.
  const Rect local = SyncAncestors();
  const Transform& t = transform();
  return {t.TransformPoint({local.x, local.y, 0.0f}),
          t.TransformPoint({local.x, local.y + local.height, 0.0f}),
          t.TransformPoint({local.x + local.width, local.y + local.height, 0.0f}),
          t.TransformPoint({local.x + local.width, local.y, 0.0f})};
}

Rect RectTransform::GetScreenRect() const {
  const auto corners = GetWorldCorners();
  // Taking the extremes of all four corners gives the enclosing upright box even when the element
  // is rotated.
  glm::vec2 low(corners[0]);
  glm::vec2 high(corners[0]);
  for (const glm::vec3& corner : corners) {
    low = glm::min(low, glm::vec2(corner));
    high = glm::max(high, glm::vec2(corner));
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
  SyncAncestors();
  const glm::vec3 scale = transform().lossyScale();
  // A zero scale on either axis cannot be inverted, so the point has no local position and the
  // output is left untouched.
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  local = glm::vec2(transform().InverseTransformPoint({screenPoint, 0.0f}));
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  const Rect local = SyncAncestors();
  const glm::vec3 scale = transform().lossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  return local.Contains(glm::vec2(transform().InverseTransformPoint({screenPoint, 0.0f})));
}

std::optional<Rect> RectTransform::ParentRectValue() const {
  const RectTransform* parent = parentRect();
  if (!parent) return std::nullopt;
  return parent->rect();
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk goes on to the root without stopping, so the last canvas found is the outermost; the
  // element's own object counts too.
  for (const Transform* at = &transform(); at; at = at->parent())
    if (auto* canvas = at->gameObject().GetComponent<Canvas>()) found = canvas;
  return found;
}

void RectTransform::SyncHierarchy() const {
  const std::optional<Rect> parent = ParentRectValue();
  SyncTree(parent ? &*parent : nullptr);
}

glm::vec2 RectTransform::AnchorReference(const Rect* parent) const {
  if (!parent) return glm::vec2(0.0f);
  // The pivot picks the point between the anchors: anchors 0.25 and 0.75 with pivot 0.5 give 0.5,
  // the parent's centre.
  const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parent->min() + parent->size() * anchor;
}

void RectTransform::Sync() const {
  const std::optional<Rect> parent = ParentRectValue();
  SyncWithin(parent ? &*parent : nullptr);
}

// The transform and the anchored position describe the same placement. Whichever changed since
// the last sync wins: a moved transform updates the anchored position; a moved anchor point
// (the parent resized, the element was reparented keeping its local position) moves the
// transform. The first sync of a new or copied element takes its anchored position.
void RectTransform::SyncWithin(const Rect* parent) const {
  // A root canvas places its own transform, and syncing here would overwrite it.
  if (drivenByCanvas_) return;
  const glm::vec2 local(transform().localPosition());
  const glm::vec2 reference = AnchorReference(parent);
  if (!synced_) {
    WriteLocalPositionWithin(parent);
  } else if (local != syncedLocal_) {
    // Tested before the reference, so when both have changed the transform keeps its place. Local
    // 50 with reference 10 gives an anchored position of 40.
    anchoredPosition_ = local - reference;
    syncedLocal_ = local;
    syncedReference_ = reference;
  } else if (reference != syncedReference_) {
    // The anchored position stays fixed and the transform follows the new reference.
    WriteLocalPositionWithin(parent);
  }
}

void RectTransform::SyncTree(const Rect* parent) const {
  SyncWithin(parent);
  // Passed down so that children need not walk back up for their parent's size. The descent stops
  // at a child without a RectTransform, even if elements lie below it.
  const Rect own = RectInParent(parent ? parent->size() : glm::vec2(0.0f));
  for (const Transform* child : transform().children())
    if (const auto* rect = child->gameObject().GetComponent<RectTransform>()) rect->SyncTree(&own);
}

void RectTransform::WriteLocalPosition() const {
  const std::optional<Rect> parent = ParentRectValue();
  WriteLocalPositionWithin(parent ? &*parent : nullptr);
}

void RectTransform::WriteLocalPositionWithin(const Rect* parent) const {
  if (drivenByCanvas_) return;
  const glm::vec2 reference = AnchorReference(parent);
  const glm::vec2 local = reference + anchoredPosition_;
  Transform& t = transform();
  // Layout is two-dimensional, so the depth set on the transform is kept.
  t.SetLocalPosition({local, t.localPosition().z});
  synced_ = true;
  // Remembering the written value keeps the next sync from taking this write for an outside move.
  syncedLocal_ = local;
  syncedReference_ = reference;
}

void RectTransform::SyncChildren() const {
  // Starts below this element, whose own position is not synced here.
  const Rect own = rect();
  for (const Transform* child : transform().children())
    if (const auto* rect = child->gameObject().GetComponent<RectTransform>()) rect->SyncTree(&own);
}

// Elements above without a RectTransform in between still get their own chain synced, since
// their placement moves this element on screen.
Rect RectTransform::SyncAncestors() const {
  const Transform* parent = transform().parent();
  if (const RectTransform* parentRect =
          parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr) {
    // Outermost first: the parent's returned rectangle is what this element is placed within.
    const Rect outer = parentRect->SyncAncestors();
    SyncWithin(&outer);
    return RectInParent(outer.size());
  }
  for (const Transform* at = parent; at; at = at->parent()) {
    if (const auto* rect = at->gameObject().GetComponent<RectTransform>()) {
      rect->SyncAncestors();
      // The nearest element found syncs everything above itself, so the search can end.
      break;
    }
  }
  // With no rectangle on the direct parent, the reference is zero and the anchored position equals
  // the local position.
  SyncWithin(nullptr);
  return RectInParent(glm::vec2(0.0f));
}

RectTransform& RequireRectTransform(GameObject& object) {
  // An existing component is reused, so repeated calls add only one.
  if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
  return object.AddComponent<RectTransform>();
}

RectTransform& CreateUIObject(Scene& scene, std::string name, Transform* parent) {
  GameObject& object = scene.CreateObject(std::move(name), parent);
  return object.AddComponent<RectTransform>();
}

}  // namespace engine

namespace engine {

void RectTransform::Reflect(::engine::TypeBuilder<RectTransform>& type) {
  type.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Field("pivot", &RectTransform::pivot_);
}

}  // namespace engine
