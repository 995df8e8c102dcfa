#pragma once

#include "engine/core/enum_table.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/signal.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENGINE_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

// A value between a minimum and a maximum, shown by stretching a fill element and placing a
// handle element along one axis of the slider's area (the parent of the handle, else of the
// fill, else the slider itself). The slider moves the anchors of both on that axis, so the
// renderer draws them as ordinary images. While interactable, pressing or dragging on the
// slider sets the value under the pointer; display bars switch interaction off.
class Slider : public Selectable, public IDragHandler {
  ENGINE_TYPE(Slider);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void SetMinValue(float value);
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection direction);

  float value() const { return value_; }
  // Clamped to the range (and rounded, half to even, with whole numbers); tells the listeners
  // when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at the minimum, 1 at the maximum; 0 for an empty range.
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);
  Signal<float>& onValueChanged() { return onValueChanged_; }

  RectTransform* fillRect() const { return fillRect_.Get(); }
  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 protected:
  void OnEnable() override;

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  void ShowValue();
  void SetFromPointer(glm::vec2 screenPosition);
  bool reversed() const;
  int axis() const;

  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  Signal<float> onValueChanged_;
};
ENGINE_REGISTER(Slider)

}  // namespace engine
