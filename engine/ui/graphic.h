#pragma once

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

// Something drawn in its element's rectangle: an image or a text. A graphic that is a raycast
// target catches the pointer over its rectangle, for itself and for the handlers on its
// object and its parents.
class Graphic : public Component {
  ENGINE_TYPE(Graphic);

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  RectTransform& rectTransform() const { return RequireRectTransform(gameObject()); }
  // The outermost canvas above the graphic; null when it is not under one (then not drawn).
  Canvas* canvas() const { return rectTransform().rootCanvas(); }

 protected:
  Graphic() = default;
  explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
  void Awake() override { RequireRectTransform(gameObject()); }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};
ENGINE_REGISTER(Graphic)

}  // namespace engine
