#include "engine/ui/safe_area.h"

#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform& SafeArea::rectTransform() const {
  return RequireRectTransform(gameObject());
}

void SafeArea::Apply() {
  RectTransform& rect = rectTransform();
  const Screen* screen = scene().FindSystem<Screen>();
  const Canvas* canvas = rect.rootCanvas();
  const SafeInsets insets = screen ? screen->safeInsets() : SafeInsets{};
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // Screen insets count the top from the top edge; the layout's y axis points up.
  const glm::vec2 low{static_cast<float>(insets.left), static_cast<float>(insets.bottom)};
  const glm::vec2 high{static_cast<float>(insets.right), static_cast<float>(insets.top)};
  const glm::vec2 sizeDelta = -(low + high) / scale;
  const glm::vec2 pivot = rect.pivot();
  const glm::vec2 position = (low * (1.0f - pivot) - high * pivot) / scale;
  if (rect.anchorMin() != glm::vec2(0.0f) || rect.anchorMax() != glm::vec2(1.0f))
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  if (rect.sizeDelta() != sizeDelta) rect.SetSizeDelta(sizeDelta);
  if (rect.anchoredPosition() != position) rect.SetAnchoredPosition(position);
}

void SafeArea::OnEnable() {
  Apply();
}

void SafeArea::Update() {
  Apply();
}

}  // namespace engine

namespace engine {

void SafeArea::Reflect(::engine::TypeBuilder<SafeArea>&) {}

}  // namespace engine
