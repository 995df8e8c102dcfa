#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"

namespace engine {

// Projects its material onto the surfaces inside a box in front of its object: `size` wide and
// high across the object's X and Y, from `nearClipPlane` to `farClipPlane` along its +Z. A bullet
// hole placed at a wall faces into it this way. Surfaces on the layers of `ignoreLayers` are
// left out; `fadeFactor` (0 to 1) scales the decal's opacity.
class DecalProjector : public Component {
  ENGINE_TYPE(DecalProjector);

  glm::vec2 size() const { return size_; }
  void SetSize(glm::vec2 size) { size_ = size; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
  float depth() const { return farClipPlane_ - nearClipPlane_; }
  Material* material() const { return material_.Get(); }
  void SetMaterial(Material* material) { material_ = Ref<Material>(material); }
  float fadeFactor() const { return fadeFactor_; }
  void SetFadeFactor(float factor) {
    fadeFactor_ = factor < 0.0f ? 0.0f : factor > 1.0f ? 1.0f : factor;
  }
  uint32_t ignoreLayers() const { return ignoreLayers_; }
  void SetIgnoreLayers(uint32_t mask) { ignoreLayers_ = mask; }

 private:
  glm::vec2 size_{1.0f};
  float nearClipPlane_ = 0.1f;
  float farClipPlane_ = 1.0f;
  Ref<Material> material_;
  float fadeFactor_ = 1.0f;
  uint32_t ignoreLayers_ = 0;
};
ENGINE_REGISTER(DecalProjector)

}  // namespace engine
