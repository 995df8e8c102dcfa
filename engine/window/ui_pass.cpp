/*
 * Draws a scene's user interface over the frame. Draw walks the collected items in order and turns
 * each image or text into triangles in screen pixels, which the sprite batch holds until one Flush
 * at the end. Both kinds go through ScreenFrame, which carries the element's position, rotation
 * and size. Text is laid out, measured and rasterised at one pixel size, so that the line breaks
 * agree with the glyphs drawn.
 */
#include "engine/window/ui_pass.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/window/image_fill.h"
#include "engine/window/render_state.h"
#include "engine/window/sprite_batch.h"
#include "engine/window/text_cache.h"
#include "engine/window/text_layout.h"
#include "engine/window/texture_library.h"

namespace engine {
namespace {

// The element's rectangle on screen: its bottom-left corner and the screen vectors of one
// pixel along its own x and y axes, with its size in those pixels.
struct ScreenFrame {
  glm::vec2 origin;
  glm::vec2 unitX;
  glm::vec2 unitY;
  glm::vec2 size;

  // Corner 0 is the origin, corner 3 lies along x and corner 1 along y.
  explicit ScreenFrame(const UIDrawItem& item) : origin(item.corners[0]) {
    const glm::vec2 alongX = item.corners[3] - item.corners[0];
    const glm::vec2 alongY = item.corners[1] - item.corners[0];
    size = {glm::length(alongX), glm::length(alongY)};
    // A side of zero length has no direction, so a screen axis stands in and the division by zero
    // is avoided.
    unitX = size.x > 0.0f ? alongX / size.x : glm::vec2(1, 0);
    unitY = size.y > 0.0f ? alongY / size.y : glm::vec2(0, 1);
  }
  glm::vec2 At(glm::vec2 pixels) const { return origin + unitX * pixels.x + unitY * pixels.y; }
  glm::vec2 AtNormalized(glm::vec2 normalized) const { return At(normalized * size); }
};

SpriteVertex Vertex(glm::vec2 position, glm::vec2 uv, glm::vec4 color) {
  return {glm::vec3(position, 0.0f), uv, color};
}

float HorizontalStart(TextAlignment alignment, float boxWidth, float lineWidth) {
  switch (alignment) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
      return 0.0f;
    case TextAlignment::UpperCenter:
    case TextAlignment::MiddleCenter:
    case TextAlignment::LowerCenter:
      // Negative when the line is wider than the box, so it overhangs both sides equally: a line
      // of 120 in a box of 100 starts at -10.
      return (boxWidth - lineWidth) * 0.5f;
    default:
      return boxWidth - lineWidth;
  }
}

// Height of the top of the text block above the rectangle's bottom.
float BlockTop(TextAlignment alignment, float boxHeight, float blockHeight) {
  switch (alignment) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight:
      return boxHeight;
    case TextAlignment::MiddleLeft:
    case TextAlignment::MiddleCenter:
    case TextAlignment::MiddleRight:
      // A block of 40 in a box of 100 has its top at 70, leaving 30 above and 30 below.
      return (boxHeight + blockHeight) * 0.5f;
    default:
      return blockHeight;
  }
}

}  // namespace

void UIPass::Draw(const Scene& scene, glm::ivec2 frameSize) {
  for (const UIDrawItem& item : CollectUIDrawList(scene)) {
    if (item.color.a * item.groupAlpha <= 0.0f) continue;
    if (const auto* image = dynamic_cast<const Image*>(item.graphic))
      AddImage(item, *image);
    else if (const auto* text = dynamic_cast<const Text*>(item.graphic))
      AddText(item, *text);
  }
  if (batch_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  // A mirrored element winds the other way and could be culled. Culling stays off and blending
  // stays on after this pass; only the depth test is switched back.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  SetAlphaBlending();
  // One unit is one pixel with the origin at the bottom left, so y grows upwards in all the
  // positions here.
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(frameSize.x), 0.0f,
                                      static_cast<float>(frameSize.y), -1.0f, 1.0f);
  batch_.Flush(program_, pixels);
  glEnable(GL_DEPTH_TEST);
}

void UIPass::AddImage(const UIDrawItem& item, const Image& image) {
  const ScreenFrame frame(item);
  const glm::vec4 color = ToVec4(item.color.WithAlpha(item.color.a * item.groupAlpha));
  const GLuint texture = textures_.Sprite(image.sprite()).id();
  const std::vector<glm::vec2> triangles = ImageFillTriangles(image);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    // The same point serves as position and texture coordinate, so a partly filled image shows
    // that part of the sprite instead of squeezing the whole into it.
    const auto vertex = [&](glm::vec2 p) { return Vertex(frame.AtNormalized(p), p, color); };
    batch_.Triangle(texture, vertex(triangles[i]), vertex(triangles[i + 1]),
                    vertex(triangles[i + 2]));
  }
}

void UIPass::AddText(const UIDrawItem& item, const Text& text) {
  const ScreenFrame frame(item);
  const Rect local = text.rectTransform().rect();
  // Screen pixels per unit of the element: the canvas scale times any scale on the way.
  const float scale = local.width > 0.0f    ? frame.size.x / local.width
                      : local.height > 0.0f ? frame.size.y / local.height
                                            : 1.0f;
  // An element 200 units wide that covers 300 pixels has scale 1.5, so font size 20 is rasterised
  // at 30 pixels and not stretched.
  const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale));
  if (pixelSize < 1) return;

  const std::vector<TextRun>& runs = text.runs();
  // The limit is in screen pixels, like the measured widths. A frame of zero width turns wrapping
  // off.
  const std::vector<TextLine> lines = LayoutText(
      runs, frame.size.x,
      [&](std::string_view piece, bool bold) { return text_.Measure(piece, pixelSize, bold); });
  const float lineHeight = static_cast<float>(text_.LineHeight(pixelSize));
  const float top =
      BlockTop(text.alignment(), frame.size.y, lineHeight * static_cast<float>(lines.size()));
  for (size_t index = 0; index < lines.size(); ++index) {
    const TextLine& line = lines[index];
    const float lineTop = top - lineHeight * static_cast<float>(index);
    const float start = HorizontalStart(text.alignment(), frame.size.x, line.width);
    for (const TextSegment& segment : line.segments) {
      const TextRun& run = runs[segment.run];
      const Texture* glyphs = text_.Rasterise(segment.text, pixelSize, run.bold);
      // A segment of spaces has no texture; the offsets of later segments already include its
      // width.
      if (!glyphs) continue;
      Color color = run.color ? text.RunColor(run) : item.color;
      // Group alpha is applied here for both sources of colour, as neither the run's nor the
      // item's colour has it yet.
      color.a *= item.groupAlpha;
      const glm::vec4 tint = ToVec4(color);
      const glm::vec2 size(static_cast<float>(glyphs->width()),
                           static_cast<float>(glyphs->height()));
      // Whole screen pixels keep the glyphs sharp.
      const glm::vec2 corner = frame.At({start + segment.x, lineTop - size.y});
      // A corner at 10.3 gives a shift of -0.3. All four corners get the same shift, so the quad
      // keeps its size and one texel still covers one pixel when the element is not rotated.
      const glm::vec2 snap = glm::round(corner) - corner;
      const auto at = [&](float x, float y) {
        return frame.At({start + segment.x + x, lineTop - size.y + y}) + snap;
      };
      // Texture v = 0 is the bottom row, so the bottom-left corner takes (0, 0). The batch keeps
      // only the texture id, so the cached texture must live until Flush.
      batch_.Quad(glyphs->id(), Vertex(at(0, 0), {0, 0}, tint), Vertex(at(size.x, 0), {1, 0}, tint),
                  Vertex(at(size.x, size.y), {1, 1}, tint), Vertex(at(0, size.y), {0, 1}, tint));
    }
  }
}

}  // namespace engine
