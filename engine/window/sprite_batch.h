#pragma once

#include <vector>

#include "engine/window/gl_api.h"
#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace engine {

class ShaderProgram;

struct SpriteVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

inline glm::vec4 ToVec4(Color color) {
  return {color.r, color.g, color.b, color.a};
}

// Geometry built on the CPU each frame, drawn in the order it was added with one upload:
// consecutive triangles (or lines) with the same texture become one draw call.
class SpriteBatch {
 public:
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  void Triangle(GLuint texture, const SpriteVertex& a, const SpriteVertex& b,
                const SpriteVertex& c);
  // Corners in order around the quad.
  void Quad(GLuint texture, const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
            const SpriteVertex& d);
  void Line(GLuint texture, const SpriteVertex& a, const SpriteVertex& b);
  bool empty() const { return vertices_.empty(); }

  // Draws everything added since the last flush with the sprite shader, then forgets it. The
  // caller sets blending and depth state.
  void Flush(ShaderProgram& program, const glm::mat4& viewProjection);

 private:
  struct Command {
    GLenum mode;
    GLuint texture;
    GLint first;
    GLsizei count;
  };
  void Append(GLenum mode, GLuint texture, GLsizei count);

  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
  std::vector<SpriteVertex> vertices_;
  std::vector<Command> commands_;
};

}  // namespace engine
