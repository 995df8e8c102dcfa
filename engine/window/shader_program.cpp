/*
 * Compiles and links a vertex and a fragment shader into one GL program, owns that program and
 * sets its uniforms. Build returns either a linked program or an error with the driver's log. Set
 * finds a uniform through Location, which remembers what GL answered. The glUniform calls write to
 * whichever program is in use, so this one must be made current before Set.
 */
#include "engine/window/shader_program.h"

#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating zero. With no log the buffer is still one zero byte, which
  // makes an empty string.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  return std::string(log.data());
}

// On success the caller owns the shader and must delete it.
Result<GLuint> Compile(std::string_view name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  // The log has to be read before the shader is deleted.
  std::string error = std::string("shader '") + std::string(name) + "': the " +
                      (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      " stage does not compile: " + InfoLog(shader, false);
  glDeleteShader(shader);
  return Result<GLuint>::Failure(std::move(error));
}

}  // namespace

Result<ShaderProgram> ShaderProgram::Build(std::string_view name, const char* vertexSource,
                                           const char* fragmentSource) {
  Result<GLuint> vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  if (!vertex) return Result<ShaderProgram>::Failure(vertex.error());
  Result<GLuint> fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!fragment) {
    // The result holds a bare GL name, so the vertex shader would leak without this.
    glDeleteShader(vertex.value());
    return Result<ShaderProgram>::Failure(fragment.error());
  }
  // From here the local object owns the program, so its destructor deletes it when linking fails.
  ShaderProgram program;
  program.id_ = glCreateProgram();
  glAttachShader(program.id_, vertex.value());
  glAttachShader(program.id_, fragment.value());
  glLinkProgram(program.id_);
  // GL only marks attached shaders for deletion and frees them along with the program.
  glDeleteShader(vertex.value());
  glDeleteShader(fragment.value());
  GLint linked = GL_FALSE;
  glGetProgramiv(program.id_, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE)
    return Result<ShaderProgram>::Failure("shader '" + std::string(name) +
                                          "' does not link: " + InfoLog(program.id_, true));
  return program;
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

// The source is left with id 0, so only one of the two objects deletes the program. Locations
// belong to a particular linked program and move with it.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), locations_(std::move(other.locations_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  // Without this test, moving an object to itself would delete its program and keep the dead id.
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
    locations_ = std::move(other.locations_);
  }
  return *this;
}

GLint ShaderProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, uniform);
  // A location of -1, for a uniform the program does not use, is stored as well. GL ignores writes
  // to it, so such a Set does nothing.
  locations_.emplace(uniform, location);
  return location;
}

void ShaderProgram::Set(const char* uniform, int value) {
  glUniform1i(Location(uniform), value);
}

void ShaderProgram::Set(const char* uniform, float value) {
  glUniform1f(Location(uniform), value);
}

void ShaderProgram::Set(const char* uniform, glm::vec3 value) {
  glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* uniform, glm::vec4 value) {
  glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* uniform, const glm::mat3& value) {
  // glm stores matrices by column as GL expects, hence no transpose.
  glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* uniform, const glm::mat4& value) {
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

// Fills `count` consecutive elements of a matrix array, 16 floats each, so 3 matrices read 48
// floats. `values` must point to at least one matrix, since the first is accessed here.
void ShaderProgram::Set(const char* uniform, const glm::mat4* values, int count) {
  glUniformMatrix4fv(Location(uniform), count, GL_FALSE, glm::value_ptr(values[0]));
}

}  // namespace engine
