#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A parameter of an analytics or social event: a string or a 32-bit integer under a key. Events
// keep their parameters in the order given.
struct SdkParam {
  std::string key;
  std::variant<std::string, int32_t> value;
  friend bool operator==(const SdkParam&, const SdkParam&) = default;
};
using SdkParams = std::vector<SdkParam>;

// The parameters in their order with one entry per key: a repeated key takes the later value
// at the place of its first appearance, as an ordered map would.
SdkParams MergeRepeatedKeys(SdkParams params);

// JSON text as the services write it, one space after every colon and comma:
// "a\"b" for a string, {"k": "v", "n": 1} for parameters.
std::string JsonQuoted(std::string_view text);
std::string JsonObject(const SdkParams& params);

}  // namespace engine
