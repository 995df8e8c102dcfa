#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

// The value of a JSON whole number that fits a 32-bit int; none for anything else (fractions,
// wider numbers, other types), so stored files cannot smuggle in a value the game cannot hold.
inline std::optional<int32_t> Int32FromJson(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    uint64_t number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(number);
  }
  if (!value.is_number_integer()) return std::nullopt;
  int64_t number = value.get<int64_t>();
  if (number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(number);
}

}  // namespace engine
