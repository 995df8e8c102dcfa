/*
 * Uploads a vertex list to a GL buffer once and records its layout in a vertex array, so Draw only
 * has to bind that array. The destructor deletes both, which needs the GL context current.
 */
#include "engine/window/gpu_mesh.h"

#include "engine/window/draw_counter.h"

#include <cstddef>
#include <utility>

namespace engine {

GpuMesh::GpuMesh(const MeshData& mesh) : count_(static_cast<GLsizei>(mesh.size())) {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(MeshVertex)),
               mesh.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint index, GLint size, size_t offset) {
    // The pointer call records the buffer bound at that moment, so buffer_ must already be bound.
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(MeshVertex, position));
  attribute(1, 3, offsetof(MeshVertex, normal));
  attribute(2, 2, offsetof(MeshVertex, uv));
  attribute(3, 1, offsetof(MeshVertex, bone));
  attribute(4, 4, offsetof(MeshVertex, color));
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// Zeroing the source's handles keeps its destructor from deleting what this mesh now owns.
GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vertexArray_(std::exchange(other.vertexArray_, 0)),
      buffer_(std::exchange(other.buffer_, 0)),
      count_(other.count_) {}

void GpuMesh::Draw() const {
  glBindVertexArray(vertexArray_);
  // count_ is in vertices, three to a triangle.
  glDrawArrays(GL_TRIANGLES, 0, count_);
  DrawCounter::Count();
}

}  // namespace engine
