#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

// A damage number or a text popup on a canvas. The template holds a text for the number and,
// optionally, a text shown to its left (hidden while empty). A copy rises by `riseDistance`
// canvas units over its `lifetime` of game time, slowing as it goes, stays fully visible until
// `fadeStart` (a fraction of the lifetime) and then fades out through the fade group on its
// object, and destroys itself at the end.
class FloatingNumber : public Component {
  ENGINE_TYPE(FloatingNumber);

  // A copy of `original` under `parent` (a canvas or an element on one), placed at
  // `anchoredPosition` in the parent.
  static FloatingNumber& Create(const FloatingNumber& original, RectTransform& parent,
                                glm::vec2 anchoredPosition);

  // The texts of a template built in code; authored templates name them in their fields.
  void SetTexts(Text* number, Text* left);
  void SetPosition(glm::vec2 anchoredPosition);
  // Shown with `decimals` digits after the point, rounded to nearest with halves to even.
  void SetNumber(float number);
  void SetLeftText(std::string text);

  float number() const { return number_; }
  const std::string& leftText() const { return leftTextValue_; }
  float lifetime() const { return lifetime_; }
  float elapsed() const { return elapsed_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  RectTransform& rect() const { return RequireRectTransform(gameObject()); }
  float Rise(float progress) const;

  Ref<Text> numberText_;
  Ref<Text> leftText_;
  float riseDistance_ = 120.0f;
  float lifetime_ = 1.0f;
  float fadeStart_ = 0.5f;
  int decimals_ = 0;

  float number_ = 0.0f;
  std::string leftTextValue_;
  float elapsed_ = 0.0f;
  float risen_ = 0.0f;
  Ref<FadeGroup> fade_;
};
ENGINE_REGISTER(FloatingNumber)

}  // namespace engine
