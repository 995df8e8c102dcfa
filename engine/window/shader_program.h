#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/window/gl_api.h"
#include <glm/glm.hpp>

#include "engine/core/result.h"

namespace engine {

// A linked vertex + fragment program with its uniforms looked up by name once.
class ShaderProgram {
 public:
  // The error names the program and quotes the driver's log.
  static Result<ShaderProgram> Build(std::string_view name, const char* vertexSource,
                                     const char* fragmentSource);
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, glm::vec3 value);
  void Set(const char* uniform, glm::vec4 value);
  void Set(const char* uniform, const glm::mat3& value);
  void Set(const char* uniform, const glm::mat4& value);
  // The first `count` elements of a uniform array of matrices.
  void Set(const char* uniform, const glm::mat4* values, int count);

 private:
  GLint Location(const char* uniform);

  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
