#pragma once

namespace engine {

class Scene;
class ShaderProgram;
class SpriteBatch;
class TextureLibrary;
struct RenderView;

// Draws the colliders of the scene's physics world as wireframes over everything: moving
// bodies green, sleeping ones blue, static colliders grey, triggers yellow. Draws nothing when
// the scene has no physics world.
class PhysicsDebugPass {
 public:
  PhysicsDebugPass(ShaderProgram& program, SpriteBatch& batch, TextureLibrary& textures)
      : program_(program), batch_(batch), textures_(textures) {}

  void Draw(Scene& scene, const RenderView& view);

 private:
  ShaderProgram& program_;
  SpriteBatch& batch_;
  TextureLibrary& textures_;
};

}  // namespace engine
