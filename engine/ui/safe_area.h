#pragma once

#include "engine/core/game_object.h"

namespace engine {

class RectTransform;

// Keeps an element filling its parent minus the screen's safe insets, so the buttons and
// counters under it stay clear of a notch, rounded corners or a home bar. Backdrops meant to
// cover the whole screen belong outside it, or carry a ScreenCover. The element's anchors, size
// and position are driven: with no insets it fills its parent exactly.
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

// Keeps an element covering the whole screen wherever its parent lies, for what must reach
// under the notch and the home bar from inside a safe-area group: a backdrop, a full-screen
// flash, a touch panel. The parent is taken to be unscaled and unturned, as screen groups are.
// The element's anchors, size and position are driven: inside a parent that covers the screen
// it fills the parent exactly.
class ScreenCover : public Component {
  ENGINE_TYPE(ScreenCover);

  // Fits the element to the screen now, after the safe-area group above it.
  void Apply();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  RectTransform& rectTransform() const;
};
ENGINE_REGISTER(ScreenCover)

}  // namespace engine
