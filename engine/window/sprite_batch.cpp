/*
 * Gathers sprite geometry in one CPU vertex array next to a list of draw commands, each naming a
 * range of that array. Triangle, Quad and Line push their vertices first and then call Append,
 * which extends the last command or starts a new one. Flush uploads the whole array once, replays
 * the commands in the order they were added and empties both lists for the next round.
 */
#include "engine/window/sprite_batch.h"

#include "engine/window/draw_counter.h"

#include <cstddef>

#include "engine/window/shader_program.h"

namespace engine {

SpriteBatch::SpriteBatch() {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offset));
  };
  // The attribute indices are the contract with the vertex shader: 0 is position, 1 is uv, 2 is
  // colour. The vertex array remembers this layout and the buffer it reads, so Flush only has to
  // bind it.
  attribute(0, 3, offsetof(SpriteVertex, position));
  attribute(1, 2, offsetof(SpriteVertex, uv));
  attribute(2, 4, offsetof(SpriteVertex, color));
  glBindVertexArray(0);
}

SpriteBatch::~SpriteBatch() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

// Expects the `count` vertices to be in the array already, so their start is the size minus the
// count: a triangle after a quad gives 9 - 3 = 6. Extending the last command works because its
// vertices end exactly where the new ones begin.
void SpriteBatch::Append(GLenum mode, GLuint texture, GLsizei count) {
  const GLint first = static_cast<GLint>(vertices_.size()) - count;
  if (!commands_.empty() && commands_.back().mode == mode && commands_.back().texture == texture) {
    commands_.back().count += count;
    return;
  }
  commands_.push_back({mode, texture, first, count});
}

void SpriteBatch::Triangle(GLuint texture, const SpriteVertex& a, const SpriteVertex& b,
                           const SpriteVertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
  Append(GL_TRIANGLES, texture, 3);
}

void SpriteBatch::Quad(GLuint texture, const SpriteVertex& a, const SpriteVertex& b,
                       const SpriteVertex& c, const SpriteVertex& d) {
  // Two triangles that share the diagonal from a to c, which is why the corners must go around the
  // quad.
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  Append(GL_TRIANGLES, texture, 6);
}

void SpriteBatch::Line(GLuint texture, const SpriteVertex& a, const SpriteVertex& b) {
  vertices_.insert(vertices_.end(), {a, b});
  Append(GL_LINES, texture, 2);
}

void SpriteBatch::Flush(ShaderProgram& program, const glm::mat4& viewProjection) {
  if (vertices_.empty()) return;
  program.Use();
  program.Set("uViewProjection", viewProjection);
  program.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Respecifies the buffer's storage at each flush, so the batch may grow or shrink freely between
  // flushes.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  for (const Command& command : commands_) {
    glBindTexture(GL_TEXTURE_2D, command.texture);
    glDrawArrays(command.mode, command.first, command.count);
  }
  DrawCounter::Count(static_cast<int>(commands_.size()));
  vertices_.clear();
  commands_.clear();
}

}  // namespace engine
