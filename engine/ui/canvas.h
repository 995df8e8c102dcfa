#pragma once

#include <glm/glm.hpp>

#include "engine/core/enum_table.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ENGINE_ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)

// The root of a user-interface tree, drawn as a screen-space overlay over the game view. The
// canvas covers the whole screen: its rectangle is the screen size divided by the scale factor,
// so layouts are authored in reference pixels and keep their proportions on every screen. With
// ScaleWithScreenSize the factor blends, on a log scale, between fitting the reference width
// (matchWidthOrHeight 0) and the reference height (1).
//
// Canvases draw in ascending sort order (equal orders in scene order), each over the ones
// before it. A canvas inside another canvas's tree is an ordinary element of the outer one.
// The canvas follows the screen size when enabled, at the start and at the end of every frame,
// and whenever Refresh is called. It is meant to sit at the root of the scene (or under
// parents without scale): it places its own transform in screen pixels.
class Canvas : public Component {
  ENGINE_TYPE(Canvas);

  int sortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
  float constantScaleFactor() const { return constantScaleFactor_; }
  void SetConstantScaleFactor(float factor) { constantScaleFactor_ = factor; }
  glm::vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(glm::vec2 resolution) { referenceResolution_ = resolution; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }

  // Screen pixels per canvas unit for the current screen size.
  float scaleFactor() const;
  glm::vec2 screenSize() const;
  RectTransform& rectTransform() const;
  // False for a canvas inside another canvas's tree.
  bool isRootCanvas() const;

  // Resizes and rescales the canvas to the current screen now.
  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortOrder_ = 0;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  float constantScaleFactor_ = 1.0f;
  glm::vec2 referenceResolution_{1080.0f, 1920.0f};
  float matchWidthOrHeight_ = 0.0f;
};
ENGINE_REGISTER(Canvas)

}  // namespace engine
