/*
 * Fits a root canvas to the screen. Refresh derives the scale factor from the screen size, centres
 * the transform in screen pixels, and resizes the rectangle so that size times factor covers the
 * screen. Awake requests the screen and event systems before OnEnable registers the canvas and
 * refreshes it for the first time.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui_event_system.h"

namespace engine {

glm::vec2 Canvas::screenSize() const {
  const Screen* screen = scene().FindSystem<Screen>();
  // Without a screen system the reference size stands in, which makes the blended factor 1.
  if (!screen) return referenceResolution_;
  return {static_cast<float>(screen->width()), static_cast<float>(screen->height())};
}

float Canvas::scaleFactor() const {
  float factor = constantScaleFactor_;
  if (scaleMode_ == CanvasScaleMode::ScaleWithScreenSize && referenceResolution_.x > 0.0f &&
      referenceResolution_.y > 0.0f) {
    const glm::vec2 screen = screenSize();
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution_.x);
    const float logHeight = std::log2(screen.y / referenceResolution_.y);
    // With reference 1080x1920, screen 2160x1920 and match 0.5, the logs are 1 and 0, so the
    // factor is 2^0.5, about 1.41.
    factor = std::exp2(logWidth + (logHeight - logWidth) * match);
  }
  // Refresh divides by this value, so a zero, negative or non-finite factor falls back to 1.
  return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

RectTransform& Canvas::rectTransform() const {
  return RequireRectTransform(gameObject());
}

bool Canvas::isRootCanvas() const {
  for (const Transform* at = transform().parent(); at; at = at->parent())
    if (at->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Refresh() {
  RectTransform& rect = rectTransform();
  // Set before the early return, so a canvas now nested under another gives its placement back to
  // the ordinary anchor layout.
  rect.drivenByCanvas_ = isRootCanvas();
  if (!rect.drivenByCanvas_) return;
  const glm::vec2 screen = screenSize();
  const float factor = scaleFactor();
  Transform& t = transform();
  t.SetPosition({screen * 0.5f, 0.0f});
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale({factor, factor, 1.0f});
  const glm::vec2 size = screen / factor;
  // An unchanged layout skips ChangeLayout.
  if (rect.sizeDelta_ == size && rect.anchorMin_ == glm::vec2(0.5f) &&
      rect.anchorMax_ == glm::vec2(0.5f) && rect.pivot_ == glm::vec2(0.5f))
    return;
  rect.ChangeLayout([&] {
    rect.anchorMin_ = glm::vec2(0.5f);
    rect.anchorMax_ = glm::vec2(0.5f);
    rect.pivot_ = glm::vec2(0.5f);
    rect.sizeDelta_ = size;
  });
}

void Canvas::Awake() {
  scene().GetSystem<Screen>();
  if (!scene().FindSystem<UIEventSystem>()) scene().GetSystem<UIEventSystem>();
  rectTransform().drivenByCanvas_ = isRootCanvas();
}

void Canvas::OnEnable() {
  if (auto* events = scene().FindSystem<UIEventSystem>()) events->AddCanvas(*this);
  Refresh();
}

void Canvas::OnDisable() {
  if (auto* events = scene().FindSystem<UIEventSystem>()) events->RemoveCanvas(*this);
}

}  // namespace engine

namespace engine {

void Canvas::Reflect(::engine::TypeBuilder<Canvas>& type) {
  type.Field("sortOrder", &Canvas::sortOrder_)
      .Field("scaleMode", &Canvas::scaleMode_)
      .Field("constantScaleFactor", &Canvas::constantScaleFactor_)
      .Field("referenceResolution", &Canvas::referenceResolution_)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
}

}  // namespace engine
