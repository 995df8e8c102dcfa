#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/codec.h"
#include "engine/core/result.h"

namespace engine {

// Whole records (e.g. a weapon's parameters with nested lists of records) to and from the JSON
// the save-file library stores. References and bound events have no place in a save: they store
// null, and anything but null where one is read is an error.
template <class T>
nlohmann::json RecordToJson(const T& record) {
  nlohmann::json j;
  Codec<T>::Store(record, j);
  return j;
}

namespace detail {
// Runs `load` with a context that names `label` in its errors and refuses references.
Status LoadRecordJson(const nlohmann::json& j, std::string_view label,
                      const std::function<void(const nlohmann::json&, LoadContext&)>& load);
}  // namespace detail

// Fields missing from `j` keep the record's construction defaults; an unknown or bad field is
// an error "<label>: <json pointer>: <message>".
template <class T>
Result<T> RecordFromJson(const nlohmann::json& j, std::string_view label) {
  T record{};
  Status status =
      detail::LoadRecordJson(j, label, [&record](const nlohmann::json& json, LoadContext& context) {
        Codec<T>::Load(json, record, context);
      });
  if (!status) return Result<T>::Failure(status.error());
  return record;
}

}  // namespace engine
