#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/type_registry.h"

namespace engine {

// Directional lights shine along their object's +Z from infinitely far; point lights from their
// position up to `range`; spot lights along +Z within a cone of `spotAngle` degrees (full angle).
enum class LightType { Directional, Point, Spot };
ENGINE_ENUM(LightType, Directional, Point, Spot)

class Light : public Component {
  ENGINE_TYPE(Light);

  LightType lightType() const { return type_; }
  void SetLightType(LightType type) { type_ = type; }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  float range() const { return range_; }
  void SetRange(float range) { range_ = range; }
  float spotAngle() const { return spotAngle_; }
  void SetSpotAngle(float degrees) { spotAngle_ = degrees; }
  bool shadows() const { return shadows_; }
  void SetShadows(bool cast) { shadows_ = cast; }

 private:
  LightType type_ = LightType::Directional;
  Color color_ = Color::White();
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spotAngle_ = 30.0f;
  bool shadows_ = false;
};
ENGINE_REGISTER(Light)

}  // namespace engine
