/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle element.
 * Value changes go through Set, which constrains, stores, shows and then notifies. Pointer input
 * becomes a 0..1 position along the axis and joins the same path through SetNormalizedValue, while
 * ShowValue maps the value back to a position.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetMinValue(float value) {
  minValue_ = value;
  // Moves the value into the new range at once and may notify. With range 0..1 and value 0.5, a
  // minimum of 10 gives 1, and a following maximum of 20 gives 10.
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetDirection(SliderDirection direction) {
  direction_ = direction;
  ShowValue();
}

void Slider::SetValue(float value) {
  Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works, as both differences are negative:
  // minimum 10, maximum 0 and value 2.5 give 0.75.
  if (maxValue_ == minValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue_ + (maxValue_ - minValue_) * normalized);
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  ShowValue();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  ShowValue();
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnEnable() {
  // Brings the stored value into range and the anchors into line with it, without telling the
  // listeners.
  Set(value_, false);
}

float Slider::Constrain(float value) const {
  // std::clamp needs its bounds in order, and the minimum may be set above the maximum.
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  float constrained = std::clamp(value, low, high);
  if (wholeNumbers_) constrained = std::nearbyint(constrained);
  return constrained;
}

void Slider::Set(float value, bool notify) {
  const float constrained = Constrain(value);
  const bool changed = constrained != value_;
  value_ = constrained;
  // Runs even when the value is unchanged, since the range or an element may have changed.
  // Listeners come last, so they see the new value and anchors.
  ShowValue();
  if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::ShowValue() {
  const int along = axis();
  const float position = reversed() ? 1.0f - normalizedValue() : normalizedValue();
  if (RectTransform* fill = fillRect_.Get()) {
    glm::vec2 low = fill->anchorMin();
    glm::vec2 high = fill->anchorMax();
    // The fill grows from the end where the value is lowest: at 0.25 it spans 0 to 0.25, or 0.75
    // to 1 when reversed. Anchors on the other axis are kept.
    low[along] = reversed() ? position : 0.0f;
    high[along] = reversed() ? 1.0f : position;
    fill->SetAnchors(low, high);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    glm::vec2 low = handle->anchorMin();
    glm::vec2 high = handle->anchorMax();
    low[along] = position;
    high[along] = position;
    handle->SetAnchors(low, high);
  }
}

void Slider::SetFromPointer(glm::vec2 screenPosition) {
  const RectTransform* area = nullptr;
  // Anchors are fractions of the parent's rectangle, so the pointer is measured in that same
  // rectangle to put the handle under it.
  if (RectTransform* handle = handleRect_.Get()) area = handle->parentRect();
  if (!area)
    if (RectTransform* fill = fillRect_.Get()) area = fill->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  glm::vec2 local;
  if (!area->ScreenPointToLocal(screenPosition, local)) return;
  const Rect bounds = area->rect();
  const int along = axis();
  const float extent = bounds.size()[along];
  if (extent <= 0.0f) return;
  // In an area from -100 to 100, a local 50 gives 150 / 200 = 0.75, or 0.25 when reversed. A drag
  // beyond the area stops at its end.
  float position = std::clamp((local[along] - bounds.min()[along]) / extent, 0.0f, 1.0f);
  if (reversed()) position = 1.0f - position;
  SetNormalizedValue(position);
}

bool Slider::reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

// The result indexes a glm::vec2: 0 is x, 1 is y.
int Slider::axis() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft
             ? 0
             : 1;
}

}  // namespace engine

namespace engine {

void Slider::Reflect(::engine::TypeBuilder<Slider>& type) {
  type.Base<Selectable>()
      .Field("fillRect", &Slider::fillRect_)
      .Field("handleRect", &Slider::handleRect_)
      .Field("direction", &Slider::direction_)
      .Field("minValue", &Slider::minValue_)
      .Field("maxValue", &Slider::maxValue_)
      .Field("wholeNumbers", &Slider::wholeNumbers_)
      .Field("value", &Slider::value_)
      .Operation("SetValue", &Slider::SetValue);
}

}  // namespace engine
