#pragma once

#include "engine/core/game_object.h"

namespace engine {

class RectTransform;

// Keeps an element filling its parent minus the screen's safe insets, so the buttons and
// counters under it stay clear of a notch, rounded corners or a home bar. Backdrops meant to
// cover the whole screen belong outside it. The element's anchors, size and position are
// driven: with no insets it fills its parent exactly.
class SafeArea : public Component {
  ENGINE_TYPE(SafeArea);

  // Fits the element to the current insets now.
  void Apply();

 protected:
  void OnEnable() override;
  // Insets and the canvas scale change with the screen (a turned phone, a resized window).
  void Update() override;

 private:
  RectTransform& rectTransform() const;
};
ENGINE_REGISTER(SafeArea)

}  // namespace engine
