#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Names of an enumeration's values, declared once next to the enumeration with ENGINE_ENUM.
// Authored data and analytics use the names, never the numbers.
template <class E>
class EnumTable {
 public:
  EnumTable(std::string_view names, std::initializer_list<E> values) {
    auto value = values.begin();
    while (!names.empty() && value != values.end()) {
      size_t comma = names.find(',');
      std::string_view name = names.substr(0, comma);
      while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
      while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
      entries_.emplace_back(std::string(name), *value++);
      names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
  }
  const std::vector<std::pair<std::string, E>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, E>> entries_;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumTableOf(e);
};

template <NamedEnum E>
std::string_view EnumName(E value) {
  for (const auto& [name, entry] : EnumTableOf(E{}).entries())
    if (entry == value) return name;
  return {};
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
  for (const auto& [entryName, entry] : EnumTableOf(E{}).entries())
    if (entryName == name) return entry;
  return std::nullopt;
}

}  // namespace engine

// Declares the value names of enumeration E (in E's own namespace), e.g.
//   enum class WeaponType { Shotgun, Pistol, AssaultRifle };
//   ENGINE_ENUM(WeaponType, Shotgun, Pistol, AssaultRifle)
#define ENGINE_ENUM(E, ...)                                       \
  inline const ::engine::EnumTable<E>& EnumTableOf(E) {           \
    static const ::engine::EnumTable<E> table = [] {              \
      using enum E;                                               \
      return ::engine::EnumTable<E>(#__VA_ARGS__, {__VA_ARGS__}); \
    }();                                                          \
    return table;                                                 \
  }
