/*
 * Turns event parameters into single-line JSON text, keeping their order, and merges repeated keys
 * beforehand for callers that need them unique.
 */
#include "engine/services/sdk_params.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

SdkParams MergeRepeatedKeys(SdkParams params) {
  SdkParams merged;
  for (SdkParam& param : params) {
    // A linear search keeps first-appearance order: a=1, b=2, a=3 becomes a=3, b=2.
    auto it = std::find_if(merged.begin(), merged.end(),
                           [&](const SdkParam& kept) { return kept.key == param.key; });
    if (it == merged.end()) {
      merged.push_back(std::move(param));
    } else {
      it->value = std::move(param.value);
    }
  }
  return merged;
}

// Text that is not valid UTF-8 is written with replacement characters rather than failing
// the whole line.
std::string JsonQuoted(std::string_view text) {
  // The -1 turns off indentation, and line ends inside the text are escaped, so the result never
  // spans lines.
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Repeated keys are written as they come; merging is up to the caller.
std::string JsonObject(const SdkParams& params) {
  std::string out = "{";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ", ";
    out += JsonQuoted(params[i].key);
    out += ": ";
    if (const auto* text = std::get_if<std::string>(&params[i].value)) {
      out += JsonQuoted(*text);
    } else {
      out += std::to_string(std::get<int32_t>(params[i].value));
    }
  }
  out += "}";
  return out;
}

}  // namespace engine
