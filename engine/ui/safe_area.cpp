#include "engine/ui/safe_area.h"

#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Drives a stretched element to the parent's rectangle grown by `low` at the bottom-left and
// `high` at the top-right, in the parent's units.
void StretchWithin(RectTransform& rect, glm::vec2 low, glm::vec2 high) {
  const glm::vec2 sizeDelta = low + high;
  const glm::vec2 pivot = rect.pivot();
  const glm::vec2 position = high * pivot - low * (1.0f - pivot);
  if (rect.anchorMin() != glm::vec2(0.0f) || rect.anchorMax() != glm::vec2(1.0f))
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  if (rect.sizeDelta() != sizeDelta) rect.SetSizeDelta(sizeDelta);
  if (rect.anchoredPosition() != position) rect.SetAnchoredPosition(position);
}

float CanvasScale(const RectTransform& rect) {
  const Canvas* canvas = rect.rootCanvas();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

}  // namespace

RectTransform& SafeArea::rectTransform() const {
  return RequireRectTransform(gameObject());
}

void SafeArea::Apply() {
  RectTransform& rect = rectTransform();
  const Screen* screen = scene().FindSystem<Screen>();
  const SafeInsets insets = screen ? screen->safeInsets() : SafeInsets{};
  const float scale = CanvasScale(rect);
  // Screen insets count the top from the top edge; the layout's y axis points up.
  const glm::vec2 low{static_cast<float>(insets.left), static_cast<float>(insets.bottom)};
  const glm::vec2 high{static_cast<float>(insets.right), static_cast<float>(insets.top)};
  StretchWithin(rect, -low / scale, -high / scale);
}

void SafeArea::OnEnable() {
  Apply();
}

void SafeArea::Update() {
  Apply();
}

RectTransform& ScreenCover::rectTransform() const {
  return RequireRectTransform(gameObject());
}

void ScreenCover::Apply() {
  RectTransform& rect = rectTransform();
  const Screen* screen = scene().FindSystem<Screen>();
  const RectTransform* parent = rect.parentRect();
  if (!screen || !parent) {
    StretchWithin(rect, glm::vec2(0.0f), glm::vec2(0.0f));
    return;
  }
  // The inset group above settles first, so new insets reach the cover in the same frame.
  for (const Transform* at = &parent->transform(); at; at = at->parent()) {
    if (auto* safe = at->gameObject().GetComponent<SafeArea>()) {
      safe->Apply();
      break;
    }
  }
  const Rect within = parent->GetScreenRect();
  const float scale = CanvasScale(rect);
  const glm::vec2 screenSize{static_cast<float>(screen->width()),
                             static_cast<float>(screen->height())};
  StretchWithin(rect, within.min() / scale, (screenSize - within.max()) / scale);
}

void ScreenCover::OnEnable() {
  Apply();
}

void ScreenCover::Update() {
  Apply();
}

}  // namespace engine

namespace engine {

void SafeArea::Reflect(::engine::TypeBuilder<SafeArea>&) {}
void ScreenCover::Reflect(::engine::TypeBuilder<ScreenCover>&) {}

}  // namespace engine
