#pragma once

#include "engine/core/codec.h"
#include "engine/math/curve.h"

namespace engine {

// A curve is authored as {"keys": [{"time": t, "value": v, "inTangent"?: s, "outTangent"?: s},
// ...]} or as a list of keys, each {...} as above or a pair [t, v]. A missing tangent is the
// slope of the straight line to the neighbouring key on that side (at the ends, the slope of
// the first or last segment), so keys without tangents give straight segments. A tangent of
// "hold" keeps the value flat until the next key. Keys may come in any order; two keys at the
// same time are an error. Stored as {"keys": [...]} with every tangent written out.
template <>
struct Codec<AnimationCurve> : PlainCopy<AnimationCurve> {
  static void Load(const nlohmann::json& j, AnimationCurve& value, LoadContext& context);
  static void Store(const AnimationCurve& value, nlohmann::json& j);
};

}  // namespace engine
