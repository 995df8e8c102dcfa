#pragma once

#include <type_traits>

#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace engine::tween_detail {

// The value types a getter/setter tween can carry, packed into the four channels every tweener
// interpolates.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static glm::vec4 Pack(float value) { return glm::vec4(value, 0.0f, 0.0f, 0.0f); }
  static float Unpack(const glm::vec4& value) { return value.x; }
};
template <>
struct TweenValue<glm::vec2> {
  static glm::vec4 Pack(glm::vec2 value) { return glm::vec4(value, 0.0f, 0.0f); }
  static glm::vec2 Unpack(const glm::vec4& value) { return glm::vec2(value); }
};
template <>
struct TweenValue<glm::vec3> {
  static glm::vec4 Pack(glm::vec3 value) { return glm::vec4(value, 0.0f); }
  static glm::vec3 Unpack(const glm::vec4& value) { return glm::vec3(value); }
};
template <>
struct TweenValue<Color> {
  static glm::vec4 Pack(const Color& value) {
    return glm::vec4(value.r, value.g, value.b, value.a);
  }
  static Color Unpack(const glm::vec4& value) { return Color(value.r, value.g, value.b, value.a); }
};

template <class T>
concept Tweenable = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, Color>;

// A getter that yields a T and a setter that takes one.
template <class T, class Get, class Set>
concept Accessor = Tweenable<T> && std::is_invocable_r_v<T, Get&> && std::is_invocable_v<Set&, T>;

}  // namespace engine::tween_detail
