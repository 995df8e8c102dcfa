#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/codec.h"
#include "engine/core/result.h"
#include "engine/core/type_registry.h"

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
// One problem per member of `j` that cannot be read into `instance`; the good members are read.
std::vector<std::string> LoadRecordFieldsJson(const nlohmann::json& j, const TypeInfo& type,
                                              void* instance, void* scratch,
                                              std::string_view label);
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

// Reads what it can of a saved record into `record`, field by field: a field that is bad or
// unknown keeps the value `record` had, and each such field gives one problem
// "<label>: <json pointer>: <message>" in the result (empty when every field was read). So one
// damaged value costs that value only.
template <class T>
std::vector<std::string> RecordFieldsFromJson(const nlohmann::json& j, T& record,
                                              std::string_view label) {
  T scratch{};
  return detail::LoadRecordFieldsJson(j, TypeRegistry::Get<T>(), &record, &scratch, label);
}

}  // namespace engine
