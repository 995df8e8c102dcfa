#pragma once

#include "engine/window/texture.h"

namespace engine {

class Scene;
class ShaderProgram;
class SpriteBatch;
struct RenderView;

// Draws every visible BlobShadow as a soft black disc lying on the ground where it was found,
// lifted a little along the ground's normal and depth-offset, before the decals so blood
// marks stay on top. All the discs of a frame go out in one draw call.
class ShadowPass {
 public:
  ShadowPass(ShaderProgram& program, SpriteBatch& batch);

  void Draw(const Scene& scene, const RenderView& view);

 private:
  ShaderProgram& program_;
  SpriteBatch& batch_;
  Texture disc_;
};

}  // namespace engine
