#pragma once

#include <array>
#include <vector>

#include "engine/window/gl_api.h"
#include "engine/window/sprite_batch.h"

namespace engine {

class Scene;
class ShaderProgram;
class TextureLibrary;
struct RenderView;

// Draws each enabled decal projector as a flat quad at the projector's position, `size` across
// its X and Y, facing back along its forward (the side it projects from), lifted a little
// towards that side and depth-offset so it does not flicker on the wall it marks. The quad
// carries the material's main texture (offset and scale applied) and main colour, with the
// alpha times the fade factor. It is not clipped to the projection box nor bent over corners:
// bullet holes and blood marks sit on flat surfaces at the projector.
class DecalPass {
 public:
  DecalPass(ShaderProgram& program, SpriteBatch& batch, TextureLibrary& textures)
      : program_(program), batch_(batch), textures_(textures) {}

  void Draw(const Scene& scene, const RenderView& view);

 private:
  struct Quad {
    GLuint texture;
    std::array<SpriteVertex, 4> corners;
  };

  ShaderProgram& program_;
  SpriteBatch& batch_;
  TextureLibrary& textures_;
  std::vector<Quad> quads_;
};

}  // namespace engine
