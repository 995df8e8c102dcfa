/*
 * Converts animation curves between JSON and AnimationCurve. Load accepts the object or the bare
 * list form and passes the list to LoadKeys, which reads each key, sorts by time, refuses equal
 * times and only then fills in the tangents the author left out. That order matters, because a
 * derived tangent depends on the sorted neighbours and divides by the time between them. Store
 * writes the object form, with hold tangents turned back into their word.
 */
#include "engine/data/curve_codec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

struct AuthoredKey {
  Keyframe key;
  // Set when the tangent was authored. The number alone cannot tell, since a slope of 0 is as
  // valid as any other.
  bool hasIn = false;
  bool hasOut = false;
  size_t index = 0;  // position in the authored list, for errors after sorting
};

constexpr const char* kHold = "hold";

// A hold is represented as an infinite slope, which StoreTangent recognises on the way out.
// Another string is refused along with the other values that are not numbers.
float ReadTangent(const nlohmann::json& j, LoadContext& context) {
  if (j.is_string() && j.get<std::string>() == kHold) return std::numeric_limits<float>::infinity();
  if (!j.is_number()) context.Fail("expected a slope or \"hold\", found " + JsonKindName(j));
  float slope = 0.0f;
  Codec<float>::Load(j, slope, context);
  return slope;
}

AuthoredKey ReadKey(const nlohmann::json& j, LoadContext& context) {
  AuthoredKey authored;
  if (j.is_array()) {
    if (j.size() != 2)
      context.Fail("expected a key [time, value] or {\"time\", \"value\"}, found a list of " +
                   std::to_string(j.size()));
    for (size_t i = 0; i < 2; ++i) {
      LoadContext::Scope scope(context, i);
      Codec<float>::Load(j[i], i == 0 ? authored.key.time : authored.key.value, context);
    }
    // A pair leaves hasIn and hasOut false, so LoadKeys derives both tangents.
    return authored;
  }
  if (!j.is_object())
    context.Fail("expected a key [time, value] or {\"time\", \"value\"}, found " + JsonKindName(j));
  for (const auto& [member, value] : j.items()) {
    LoadContext::Scope scope(context, member);
    if (member == "time") {
      Codec<float>::Load(value, authored.key.time, context);
    } else if (member == "value") {
      Codec<float>::Load(value, authored.key.value, context);
    } else if (member == "inTangent") {
      authored.key.inTangent = ReadTangent(value, context);
      authored.hasIn = true;
    } else if (member == "outTangent") {
      authored.key.outTangent = ReadTangent(value, context);
      authored.hasOut = true;
    } else {
      context.Fail("unknown member \"" + member +
                   "\" of a key (known: time, value, inTangent, outTangent)");
    }
  }
  for (const char* required : {"time", "value"})
    if (!j.contains(required)) context.Fail(std::string("a key needs \"") + required + "\"");
  return authored;
}

// Needs two different times; LoadKeys makes sure of that by refusing equal ones before it calls
// this.
float Slope(const Keyframe& a, const Keyframe& b) {
  return (b.value - a.value) / (b.time - a.time);
}

void LoadKeys(const nlohmann::json& list, AnimationCurve& value, LoadContext& context) {
  if (!list.is_array())
    context.Fail("expected a curve {\"keys\": [...]} or a list of keys, found " +
                 JsonKindName(list));
  std::vector<AuthoredKey> keys;
  keys.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    LoadContext::Scope scope(context, i);
    keys.push_back(ReadKey(list[i], context));
    keys.back().index = i;
  }
  std::stable_sort(keys.begin(), keys.end(), [](const AuthoredKey& a, const AuthoredKey& b) {
    return a.key.time < b.key.time;
  });
  // After sorting, equal times are adjacent, so comparing neighbours finds any duplicate. The
  // error points at the authored position of the later key, not its sorted one: with times 5, 1, 5
  // it is reported at index 2.
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].key.time != keys[i - 1].key.time) continue;
    LoadContext::Scope scope(context, std::max(keys[i].index, keys[i - 1].index));
    context.Fail("two keys at time " + std::to_string(keys[i].key.time));
  }
  const size_t n = keys.size();
  std::vector<Keyframe> frames;
  frames.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    Keyframe key = keys[i].key;
    // A lone key has no segment to take a slope from, so its missing tangents keep the Keyframe
    // defaults.
    if (n > 1) {
      // Clamping makes an end key use its only segment on both sides. For keys (0,0), (1,2), (3,2)
      // the segment slopes are 2 and 0: the first key gets 2 and 2, the middle one 2 in and 0 out,
      // the last 0 and 0.
      const size_t before = i > 0 ? i - 1 : 0;
      const size_t after = i + 1 < n ? i + 1 : n - 1;
      if (!keys[i].hasIn) key.inTangent = Slope(keys[before].key, keys[before + 1].key);
      if (!keys[i].hasOut) key.outTangent = Slope(keys[after - 1].key, keys[after].key);
    }
    frames.push_back(key);
  }
  // An empty list is accepted and builds a curve from no frames.
  value = AnimationCurve(frames);
}

// JSON has no infinity, so writing the slope as a number would lose the hold.
void StoreTangent(float slope, nlohmann::json& j) {
  if (std::isinf(slope))
    j = kHold;
  else
    j = slope;
}

}  // namespace

void Codec<AnimationCurve>::Load(const nlohmann::json& j, AnimationCurve& value,
                                 LoadContext& context) {
  if (!j.is_object()) {
    LoadKeys(j, value, context);
    return;
  }
  // Unknown members are reported before a missing "keys", so a misspelling such as {"key": []} is
  // named directly.
  for (const auto& [member, memberValue] : j.items()) {
    if (member == "keys") continue;
    LoadContext::Scope scope(context, member);
    context.Fail("unknown member \"" + member + "\" of a curve (known: keys)");
  }
  if (!j.contains("keys")) context.Fail("a curve needs \"keys\"");
  LoadContext::Scope scope(context, "keys");
  LoadKeys(j.at("keys"), value, context);
}

void Codec<AnimationCurve>::Store(const AnimationCurve& value, nlohmann::json& j) {
  nlohmann::json keys = nlohmann::json::array();
  for (const Keyframe& key : value.keys()) {
    nlohmann::json stored = {{"time", key.time}, {"value", key.value}};
    StoreTangent(key.inTangent, stored["inTangent"]);
    StoreTangent(key.outTangent, stored["outTangent"]);
    keys.push_back(std::move(stored));
  }
  j = {{"keys", std::move(keys)}};
}

}  // namespace engine
