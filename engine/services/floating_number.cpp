/*
 * Moves a UI element upward and fades it as its lifetime runs, then destroys its object. Update
 * turns elapsed time into a progress from 0 to 1, which drives both the rise and the alpha. The
 * rise applied so far is kept in risen_, so that SetPosition can move the element midway without
 * losing or doubling it.
 */
#include "engine/services/floating_number.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/scene.h"

namespace engine {

FloatingNumber& FloatingNumber::Create(const FloatingNumber& original, RectTransform& parent,
                                       glm::vec2 anchoredPosition) {
  FloatingNumber& copy = parent.scene().Instantiate(original, &parent.transform());
  copy.SetPosition(anchoredPosition);
  return copy;
}

void FloatingNumber::SetTexts(Text* number, Text* left) {
  numberText_ = number;
  leftText_ = left;
}

void FloatingNumber::SetPosition(glm::vec2 anchoredPosition) {
  rect().SetAnchoredPosition(anchoredPosition + glm::vec2(0.0f, risen_));
}

void FloatingNumber::SetNumber(float number) {
  number_ = number;
  char buffer[64];
  // The clamp bounds the digits, so even the largest float fits the buffer.
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals_, 0, 6),
                static_cast<double>(number));
  if (Text* text = numberText_.Get()) text->SetText(buffer);
}

void FloatingNumber::SetLeftText(std::string text) {
  leftTextValue_ = std::move(text);
  if (Text* label = leftText_.Get()) {
    label->SetText(leftTextValue_);
    label->gameObject().SetActive(!leftTextValue_.empty());
  }
}

void FloatingNumber::Awake() {
  FadeGroup* group = GetComponent<FadeGroup>();
  fade_ = group ? group : &gameObject().AddComponent<FadeGroup>();
  // Applies the text held so far, which hides the label if that is still empty.
  SetLeftText(leftTextValue_);
}

// Quadratic ease-out: fast off the hit, settling at the top.
float FloatingNumber::Rise(float progress) const {
  // At half the lifetime this gives 1 - 0.5 * 0.5 = 0.75, so a distance of 120 has already risen
  // 90.
  const float remaining = 1.0f - progress;
  return riseDistance_ * (1.0f - remaining * remaining);
}

void FloatingNumber::Update() {
  if (gameObject().destroyRequested()) return;
  elapsed_ += clock().deltaTime();
  // A lifetime of zero or less counts as finished on the first update.
  const float progress = lifetime_ > 0.0f ? std::min(elapsed_ / lifetime_, 1.0f) : 1.0f;
  const float risen = Rise(progress);
  // Only the difference since the last update is added, which keeps position changes made
  // elsewhere.
  rect().SetAnchoredPosition(rect().anchoredPosition() + glm::vec2(0.0f, risen - risen_));
  risen_ = risen;
  if (FadeGroup* group = fade_.Get()) {
    const float fadeFrom = std::clamp(fadeStart_, 0.0f, 1.0f);
    const float visible =
        progress <= fadeFrom ? 1.0f : 1.0f - (progress - fadeFrom) / (1.0f - fadeFrom);
    group->SetAlpha(visible);
  }
  if (progress >= 1.0f) scene().Destroy(gameObject());
}

}  // namespace engine

namespace engine {

void FloatingNumber::Reflect(::engine::TypeBuilder<FloatingNumber>& type) {
  type.Field("numberText", &FloatingNumber::numberText_)
      .Field("leftText", &FloatingNumber::leftText_)
      .Field("riseDistance", &FloatingNumber::riseDistance_)
      .Field("lifetime", &FloatingNumber::lifetime_)
      .Field("fadeStart", &FloatingNumber::fadeStart_)
      .Field("decimals", &FloatingNumber::decimals_);
}

}  // namespace engine
