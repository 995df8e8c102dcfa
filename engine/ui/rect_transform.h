#pragma once

#include <array>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

// The layout of a user-interface element inside its parent's rectangle.
//
// The anchors (0..1 of the parent's rectangle, per axis) give the part of the parent the
// element is pinned to; the size is the anchored span of the parent plus `sizeDelta`, so equal
// anchors give a fixed size and anchors (0,0)-(1,1) with a zero delta fill the parent. The pivot
// (0..1 of the element's own rectangle) is the point that `anchoredPosition` places, relative
// to the anchor point, and the point the element scales and turns around.
//
// The element's transform carries the same placement: its local position is the pivot in the
// parent's local space (whose origin is the parent's pivot). Under a screen-space canvas the
// world space is therefore screen pixels, so moving, scaling or reparenting the transform
// (tweens, SetParent keeping the world position) moves the element, and the anchored position
// follows. The anchored position stays fixed when the parent's rectangle changes. A copy made
// by Instantiate keeps the original's anchoring; place it after instantiating.
class RectTransform : public Component {
  ENGINE_TYPE(RectTransform);

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;
  void SetAnchorMin(glm::vec2 anchor);
  void SetAnchorMax(glm::vec2 anchor);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 pivot);
  void SetSizeDelta(glm::vec2 delta);
  void SetAnchoredPosition(glm::vec2 position);
  // Sets `sizeDelta` so that the rectangle gets this size with the current anchors.
  void SetSize(glm::vec2 size);

  // The element's rectangle in its own local space: the pivot is the origin.
  Rect rect() const;
  // The rectangle the element gets inside a parent of this size.
  Rect RectInParent(glm::vec2 parentSize) const;
  // Corners in world space (screen pixels under a screen-space canvas): bottom-left, top-left,
  // top-right, bottom-right. Scaled and turned with the transform.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // The screen-pixel bounds of the corners, origin at the bottom-left of the screen.
  Rect GetScreenRect() const;
  // The screen point in the element's local space (the space of `rect()`); false when the
  // element is scaled to nothing on an axis.
  bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;

  // The parent's RectTransform, if the parent has one.
  RectTransform* parentRect() const;
  // The outermost canvas above (or on) this element, which decides its scale and draw order.
  Canvas* rootCanvas() const;

  // Brings this element and everything under it up to date with transform moves, reparenting
  // and parent size changes. Reads call it as needed; the UI systems call it once per frame.
  void SyncHierarchy() const;

 private:
  friend class Canvas;
  std::optional<Rect> ParentRectValue() const;
  // `parent` is the parent's rectangle, null when the parent has none.
  glm::vec2 AnchorReference(const Rect* parent) const;
  void Sync() const;
  void SyncWithin(const Rect* parent) const;
  void SyncTree(const Rect* parent) const;
  void WriteLocalPosition() const;
  void WriteLocalPositionWithin(const Rect* parent) const;
  template <class Change>
  void ChangeLayout(Change&& change);
  void SyncChildren() const;
  // Syncs the chain down from the outermost element and returns this element's rectangle.
  Rect SyncAncestors() const;

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  glm::vec2 pivot_{0.5f, 0.5f};

  // What the last sync wrote, to tell a moved transform from a moved anchor.
  mutable bool synced_ = false;
  mutable glm::vec2 syncedLocal_{0.0f};
  mutable glm::vec2 syncedReference_{0.0f};
  bool drivenByCanvas_ = false;
};
ENGINE_REGISTER(RectTransform)

// Children first settle against the old rectangle, so a child moved by a tween this frame keeps
// its move; then they follow the new rectangle with their anchored positions.
template <class Change>
void RectTransform::ChangeLayout(Change&& change) {
  Sync();
  SyncChildren();
  change();
  Sync();
  SyncChildren();
}

// The element's RectTransform, added when it has none.
RectTransform& RequireRectTransform(GameObject& object);
// A new object with a RectTransform, under `parent` when given.
RectTransform& CreateUIObject(Scene& scene, std::string name, Transform* parent = nullptr);

}  // namespace engine
