#pragma once

namespace engine {

class Scene;
class ShaderProgram;
class SpriteBatch;
class TextureLibrary;
struct RenderView;

// Draws the live particles of every enabled particle system the camera sees as quads facing
// the camera, `size` across, in the particle's colour times the material's main colour, with
// the material's main texture or a soft round spot. Systems and their particles go back to
// front; a material whose shader name contains "Additive" adds light instead of covering.
// Neighbouring systems with the same blending and texture are drawn with one draw call.
class ParticlePass {
 public:
  ParticlePass(ShaderProgram& program, SpriteBatch& batch, TextureLibrary& textures)
      : program_(program), batch_(batch), textures_(textures) {}

  void Draw(const Scene& scene, const RenderView& view);

 private:
  // Draws what the batch holds with additive or alpha blending.
  void Flush(bool additive, const RenderView& view);

  ShaderProgram& program_;
  SpriteBatch& batch_;
  TextureLibrary& textures_;
};

}  // namespace engine
