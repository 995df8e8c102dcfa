#pragma once

#include <glm/glm.hpp>

namespace engine {

class Image;
class Scene;
class ShaderProgram;
class SpriteBatch;
class Text;
class TextCache;
class TextureLibrary;
struct UIDrawItem;

// Draws the user interface over the frame: every graphic of the active root canvases in the
// engine's draw order, at its rect transform's screen corners (so moved, scaled and turned
// elements and the canvas scale all show). Images draw their sprite (or a plain rectangle)
// tinted by their colour times the fade groups' alpha, filled part of the way when they are
// filled images. Texts draw their rich-text runs in their own colours and weights, wrapped to
// the rectangle's width, aligned as asked and allowed to overflow it vertically. Sliders,
// buttons and toggles are drawn through the images and texts they are made of.
class UIPass {
 public:
  UIPass(ShaderProgram& program, SpriteBatch& batch, TextureLibrary& textures, TextCache& text)
      : program_(program), batch_(batch), textures_(textures), text_(text) {}

  void Draw(const Scene& scene, glm::ivec2 frameSize);

 private:
  void AddImage(const UIDrawItem& item, const Image& image);
  void AddText(const UIDrawItem& item, const Text& text);

  ShaderProgram& program_;
  SpriteBatch& batch_;
  TextureLibrary& textures_;
  TextCache& text_;
};

}  // namespace engine
