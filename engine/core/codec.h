#pragma once

// How each kind of field is read from authored JSON, written to a save record and carried
// over to a copy. A field type is supported when Codec<T> is defined for it:
//   Load(json, value, context)  reads authored data; bad values Fail with the JSON pointer
//   Store(value, json)          writes a record value (references store null)
//   Copy(original, copy, map)   copies into an instance made by Instantiate

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/reflection.h"

namespace engine {

class Asset;
class GameObject;
class Transform;

template <class T, class Enable = void>
struct Codec;

std::string JsonKindName(const nlohmann::json& value);

template <class T>
struct PlainCopy {
  static void Copy(const T& original, T& copy, const CloneMap&) { copy = original; }
};

template <>
struct Codec<bool> : PlainCopy<bool> {
  static void Load(const nlohmann::json& j, bool& value, LoadContext& context) {
    if (!j.is_boolean()) context.Fail("expected true or false, found " + JsonKindName(j));
    value = j.get<bool>();
  }
  static void Store(const bool& value, nlohmann::json& j) { j = value; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCopy<T> {
  static void Load(const nlohmann::json& j, T& value, LoadContext& context) {
    if (j.is_number_float()) context.Fail("expected a whole number, found " + j.dump());
    if (!j.is_number_integer()) context.Fail("expected a whole number, found " + JsonKindName(j));
    if (j.is_number_unsigned()) {
      uint64_t number = j.get<uint64_t>();
      if (number > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        context.Fail("number out of range");
      value = static_cast<T>(number);
      return;
    }
    int64_t number = j.get<int64_t>();
    if (number < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (number > 0 &&
         static_cast<uint64_t>(number) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      context.Fail("number out of range");
    value = static_cast<T>(number);
  }
  static void Store(const T& value, nlohmann::json& j) { j = value; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
  static void Load(const nlohmann::json& j, T& value, LoadContext& context) {
    if (!j.is_number()) context.Fail("expected a number, found " + JsonKindName(j));
    double number = j.get<double>();
    if (!std::isfinite(number) ||
        std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
      context.Fail("number out of range");
    value = static_cast<T>(number);
  }
  static void Store(const T& value, nlohmann::json& j) { j = value; }
};

template <>
struct Codec<std::string> : PlainCopy<std::string> {
  static void Load(const nlohmann::json& j, std::string& value, LoadContext& context) {
    if (!j.is_string()) context.Fail("expected a string, found " + JsonKindName(j));
    value = j.get<std::string>();
  }
  static void Store(const std::string& value, nlohmann::json& j) { j = value; }
};

template <class E>
struct Codec<E, std::enable_if_t<NamedEnum<E>>> : PlainCopy<E> {
  static void Load(const nlohmann::json& j, E& value, LoadContext& context) {
    if (!j.is_string()) context.Fail("expected a value name, found " + JsonKindName(j));
    auto parsed = ParseEnum<E>(j.get<std::string>());
    if (!parsed) {
      std::string known;
      for (const auto& [name, entry] : EnumTableOf(E{}).entries())
        known += (known.empty() ? "" : ", ") + name;
      context.Fail("unknown value \"" + j.get<std::string>() + "\" (one of: " + known + ")");
    }
    value = *parsed;
  }
  static void Store(const E& value, nlohmann::json& j) { j = std::string(EnumName(value)); }
};

// Fixed-size number arrays: vectors, integer pairs.
void LoadNumbers(const nlohmann::json& j, float* out, int count, LoadContext& context);
void LoadWholeNumbers(const nlohmann::json& j, int* out, int count, LoadContext& context);

template <int N, class T, glm::qualifier Q>
struct Codec<glm::vec<N, T, Q>> : PlainCopy<glm::vec<N, T, Q>> {
  using Vec = glm::vec<N, T, Q>;
  static void Load(const nlohmann::json& j, Vec& value, LoadContext& context) {
    if constexpr (std::is_same_v<T, float>) {
      LoadNumbers(j, &value[0], N, context);
    } else {
      static_assert(std::is_same_v<T, int>, "vectors of float or int");
      LoadWholeNumbers(j, &value[0], N, context);
    }
  }
  static void Store(const Vec& value, nlohmann::json& j) {
    j = nlohmann::json::array();
    for (int i = 0; i < N; ++i)
      j.push_back(value[i]);
  }
};

// A rotation is authored as Euler angles in degrees [x, y, z] or as a quaternion [x, y, z, w].
template <>
struct Codec<glm::quat> : PlainCopy<glm::quat> {
  static void Load(const nlohmann::json& j, glm::quat& value, LoadContext& context);
  static void Store(const glm::quat& value, nlohmann::json& j);
};

// A colour is [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> : PlainCopy<Color> {
  static void Load(const nlohmann::json& j, Color& value, LoadContext& context);
  static void Store(const Color& value, nlohmann::json& j);
};

template <class T>
struct Codec<std::vector<T>> {
  static void Load(const nlohmann::json& j, std::vector<T>& value, LoadContext& context) {
    if (!j.is_array()) context.Fail("expected a list, found " + JsonKindName(j));
    value.assign(j.size(), T{});
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope scope(context, i);
      Codec<T>::Load(j[i], value[i], context);
    }
  }
  static void Store(const std::vector<T>& value, nlohmann::json& j) {
    j = nlohmann::json::array();
    for (const T& element : value) {
      nlohmann::json stored;
      Codec<T>::Store(element, stored);
      j.push_back(std::move(stored));
    }
  }
  static void Copy(const std::vector<T>& original, std::vector<T>& copy, const CloneMap& map) {
    copy.assign(original.size(), T{});
    for (size_t i = 0; i < original.size(); ++i)
      Codec<T>::Copy(original[i], copy[i], map);
  }
};

// References. In a template: {"path": "Body/Head"} names an object of the same template by the
// child names from its root ("" is the root), optionally with "component": "<type>"; a
// reference typed as a component takes that object's first component of the type.
// {"asset": "levels/level_01.json"} names a template (its root object, or the root's component
// of the referenced type) or a data asset. null is an empty reference.
namespace detail {
enum class RefTarget { Object, Transform, Component, Asset };
Object* AdaptRefTarget(Object* found, RefTarget target, const TypeInfo* componentType);
void LoadRef(const nlohmann::json& j, RefTarget target, const TypeInfo* type,
             std::function<void(Object*)> assign, LoadContext& context);
}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
  static void Load(const nlohmann::json& j, Ref<T>& value, LoadContext& context) {
    value = Ref<T>();
    detail::LoadRef(
        j, TargetKind(), TypeInfoOrNull(),
        [&value](Object* found) { value = Ref<T>(dynamic_cast<T*>(found)); }, context);
  }
  static void Store(const Ref<T>&, nlohmann::json& j) { j = nullptr; }
  static void Copy(const Ref<T>& original, Ref<T>& copy, const CloneMap& map) {
    T* target = original.Get();
    if (Object* mapped = map.Find(target)) target = dynamic_cast<T*>(mapped);
    copy = Ref<T>(target);
  }

 private:
  static detail::RefTarget TargetKind() {
    if constexpr (std::is_same_v<T, GameObject>)
      return detail::RefTarget::Object;
    else if constexpr (std::is_same_v<T, Transform>)
      return detail::RefTarget::Transform;
    else if constexpr (std::is_base_of_v<Component, T>)
      return detail::RefTarget::Component;
    else
      return detail::RefTarget::Asset;
  }
  static const TypeInfo* TypeInfoOrNull() {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>)
      return nullptr;
    else
      return &TypeRegistry::Get<T>();
  }
};

// Records: plain structs that declare ENGINE_TYPE and list their fields.
template <class T>
concept ReflectedRecord = requires {
  typename T::ReflectedSelf;
}
&&!std::is_base_of_v<Object, T>;

template <class T>
struct Codec<T, std::enable_if_t<ReflectedRecord<T>>> {
  static void Load(const nlohmann::json& j, T& value, LoadContext& context);
  static void Store(const T& value, nlohmann::json& j);
  static void Copy(const T& original, T& copy, const CloneMap& map);
};

// Reads the members of `j` into a registered instance; an unknown member is an error.
void LoadFields(const nlohmann::json& j, const TypeInfo& type, void* instance,
                LoadContext& context);
void StoreFields(const TypeInfo& type, const void* instance, nlohmann::json& j);
// The authored checks of a loaded instance: every required field is set (records inside it
// included, with their own checks), then the type's rules run, bases first. Fails through the
// context at the pointer of the field at fault; call it with the pointer of the fields object.
void CheckAuthored(const TypeInfo& type, const void* instance, LoadContext& context);
void CopyFields(const TypeInfo& type, const void* original, void* copy, const CloneMap& map);

template <class T>
void Codec<T, std::enable_if_t<ReflectedRecord<T>>>::Load(const nlohmann::json& j, T& value,
                                                          LoadContext& context) {
  LoadFields(j, TypeRegistry::Get<T>(), &value, context);
}
template <class T>
void Codec<T, std::enable_if_t<ReflectedRecord<T>>>::Store(const T& value, nlohmann::json& j) {
  StoreFields(TypeRegistry::Get<T>(), &value, j);
}
template <class T>
void Codec<T, std::enable_if_t<ReflectedRecord<T>>>::Copy(const T& original, T& copy,
                                                          const CloneMap& map) {
  CopyFields(TypeRegistry::Get<T>(), &original, &copy, map);
}

}  // namespace engine
