#pragma once

#include "engine/core/codec.h"
#include "engine/math/random.h"

namespace engine {

// A value drawn uniformly between two bounds each time it is used; equal bounds make it a
// constant. Authored as a number (a constant) or as [min, max].
struct ValueRange {
  float min = 0.0f;
  float max = 0.0f;

  constexpr ValueRange() = default;
  constexpr ValueRange(float constant) : min(constant), max(constant) {}
  constexpr ValueRange(float low, float high) : min(low), max(high) {}

  float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
  friend constexpr bool operator==(const ValueRange&, const ValueRange&) = default;
};

template <>
struct Codec<ValueRange> : PlainCopy<ValueRange> {
  static void Load(const nlohmann::json& j, ValueRange& value, LoadContext& context) {
    if (j.is_number()) {
      float constant = 0.0f;
      Codec<float>::Load(j, constant, context);
      value = ValueRange(constant);
      return;
    }
    if (!j.is_array() || j.size() != 2)
      context.Fail("expected a number or a range [min, max], found " + JsonKindName(j));
    float bounds[2] = {0.0f, 0.0f};
    LoadNumbers(j, bounds, 2, context);
    value = ValueRange(bounds[0], bounds[1]);
  }
  static void Store(const ValueRange& value, nlohmann::json& j) {
    if (value.min == value.max)
      j = value.min;
    else
      j = nlohmann::json::array({value.min, value.max});
  }
};

}  // namespace engine
