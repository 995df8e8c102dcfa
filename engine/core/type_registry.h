/*
 * Turns a C++ class into a run-time description that can load, store, copy and check its instances
 * without knowing their type. The first TypeRegistry::Get for a type fills a TypeInfo and passes a
 * TypeBuilder to the type's Reflect, which wraps member pointers in functions taking void
 * pointers. StoreType then takes over the finished record, and later calls return the same
 * reference. Those void pointers follow one convention, which InstanceOf undoes.
 */
#pragma once

#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

class Asset;

namespace detail {
// For a type derived from Object the void pointer must have been made from an Object pointer.
// Casting it straight to T would skip the address adjustment needed when Object is not at the
// start of T.
template <class T>
T* InstanceOf(void* instance) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<T*>(static_cast<Object*>(instance));
  else
    return static_cast<T*>(instance);
}
template <class T>
const T* InstanceOf(const void* instance) {
  return InstanceOf<T>(const_cast<void*>(instance));
}
template <class M>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class M>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};

// References, lists, texts and other values that say they are empty can be left empty by an
// author; other values always hold one.
template <class M>
constexpr bool kCanBeEmpty = IsRef<M>::value || requires(const M& value) {
  { value.empty() } -> std::same_as<bool>;
};

template <class M>
bool IsEmptyValue(const M& value) {
  if constexpr (IsRef<M>::value)
    return !value;
  else
    return value.empty();
}

// Records and lists of records carry checks of their own; references point at other files,
// which are checked when they load.
template <class M>
constexpr bool HoldsRecords() {
  // Looks through nested lists, so a list of lists of records counts, while a list of ints does
  // not.
  if constexpr (IsVector<M>::value)
    return HoldsRecords<typename M::value_type>();
  else
    return ReflectedRecord<M>;
}

template <class M>
void CheckInside(const M& value, LoadContext& context) {
  if constexpr (IsVector<M>::value) {
    for (size_t i = 0; i < value.size(); ++i) {
      // Puts the element's index into the context while that element is checked, so a failure can
      // be placed.
      LoadContext::Scope scope(context, i);
      CheckInside(value[i], context);
    }
  } else if constexpr (ReflectedRecord<M>) {
    // Get runs when the check does, not while the field is registered, so a record holding a list
    // of its own type does not re-enter its own unfinished registration.
    CheckAuthored(TypeRegistry::Get<M>(), &value, context);
  }
}

// Finds the variant alternative that is exactly Arg; a double is not taken for a float. The
// assertion depends on I, so it fires only when the search runs past the last alternative.
template <class Arg, size_t I = 0>
constexpr size_t ArgIndex() {
  if constexpr (I >= std::variant_size_v<OperationArg>) {
    static_assert(I < std::variant_size_v<OperationArg>,
                  "operations take no argument or one int, float, bool or string");
    return 0;
  } else if constexpr (std::is_same_v<std::variant_alternative_t<I, OperationArg>, Arg>) {
    return I;
  } else {
    return ArgIndex<Arg, I + 1>();
  }
}
}  // namespace detail

// Handed to a type's Reflect to list its base, fields and operations.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    // Registers the base first if needed. Its fields are not copied here; they are reached through
    // this pointer.
    info_.base = &TypeRegistry::Get<B>();
    return *this;
  }

  // The member may belong to a base of T. Each function captures only the member pointer, and the
  // codec is chosen from M at compile time. isEmpty and checkInside stay unset where M has no use
  // for them.
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo field;
    field.name = std::move(name);
    field.load = [member](const nlohmann::json& j, void* instance, LoadContext& context) {
      Codec<M>::Load(j, detail::InstanceOf<T>(instance)->*member, context);
    };
    field.store = [member](const void* instance, nlohmann::json& j) {
      Codec<M>::Store(detail::InstanceOf<T>(instance)->*member, j);
    };
    field.copy = [member](const void* original, void* copy, const CloneMap& map) {
      Codec<M>::Copy(detail::InstanceOf<T>(original)->*member, detail::InstanceOf<T>(copy)->*member,
                     map);
    };
    if constexpr (detail::kCanBeEmpty<M>) {
      field.isEmpty = [member](const void* instance) {
        return detail::IsEmptyValue(detail::InstanceOf<T>(instance)->*member);
      };
    }
    if constexpr (detail::HoldsRecords<M>()) {
      field.checkInside = [member](const void* instance, LoadContext& context) {
        detail::CheckInside(detail::InstanceOf<T>(instance)->*member, context);
      };
    }
    info_.fields.push_back(std::move(field));
    return *this;
  }

  // Marks the field added last as one the game cannot run without: a file that leaves it empty
  // (an empty reference, list, text or template reference) is refused, naming the file and the
  // field's pointer.
  TypeBuilder& Required() {
    // Needs a Field call before it, as back() on an empty list is undefined. An int field has no
    // isEmpty, so requiring one stops the program during registration.
    FieldInfo& field = info_.fields.back();
    if (!field.isEmpty) {
      std::fprintf(stderr, "%s.%s: only values that can be empty can be required\n",
                   info_.name.c_str(), field.name.c_str());
      std::abort();
    }
    field.required = true;
    return *this;
  }

  // A rule on the loaded values as a whole; `check` Fails through the context, with Scope
  // naming the field at fault.
  TypeBuilder& Check(void (T::*check)(LoadContext&) const) {
    info_.checks.push_back([check](const void* instance, LoadContext& context) {
      (detail::InstanceOf<T>(instance)->*check)(context);
    });
    return *this;
  }

  // The target is cast to T without a check, so the caller must pass an instance of T.
  template <class C, class... A>
  TypeBuilder& Operation(std::string name, void (C::*function)(A...)) {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Object, T>);
    static_assert(sizeof...(A) <= 1, "operations take at most one argument");
    OperationInfo operation;
    operation.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
      operation.invoke = [function](Object& target, const OperationArg&) {
        (static_cast<T&>(target).*function)();
      };
    } else {
      using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
      // Arg has lost const and reference, so a const std::string& parameter matches the string
      // alternative.
      operation.argIndex = detail::ArgIndex<Arg>();
      operation.invoke = [function](Object& target, const OperationArg& arg) {
        // get_if gives null when the variant holds another type; an int operation handed a string
        // then receives 0.
        const Arg* given = std::get_if<Arg>(&arg);
        (static_cast<T&>(target).*function)(given ? *given : Arg{});
      };
    }
    info_.operations.push_back(std::move(operation));
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {
// Get holds the returned reference in a static, so the stored record must stay at its address for
// as long as types are used.
const TypeInfo& StoreType(std::unique_ptr<TypeInfo> info);
}

template <class T>
const TypeInfo& TypeRegistry::Get() {
  // A subclass without its own ENGINE_TYPE inherits ReflectedSelf from its base and would register
  // under the base's name; the comparison with T catches that.
  static_assert(std::is_same_v<typename T::ReflectedSelf, T>,
                "declare ENGINE_TYPE(T) inside the class to register it");
  static const TypeInfo& info = []() -> const TypeInfo& {
    auto built = std::make_unique<TypeInfo>();
    built->name = std::string(T::kTypeName);
    built->cppType = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
      built->kind = TypeKind::Component;
      built->framePhases = T::template EngineFramePhases<T>();
      built->contactMessages = T::template EngineContactMessages<T>();
    } else if constexpr (std::is_base_of_v<Object, T>)
      built->kind = TypeKind::Asset;
    else
      built->kind = TypeKind::Record;
    if constexpr (std::is_base_of_v<Object, T>) {
      // Abstract types and those without a default constructor can still be registered, but create
      // stays empty, so test it before calling.
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        built->create = [] { return std::unique_ptr<Object>(new T()); };
      built->isInstance = [](const Object& object) {
        return dynamic_cast<const T*>(&object) != nullptr;
      };
    }
    TypeBuilder<T> builder(*built);
    T::Reflect(builder);
    return detail::StoreType(std::move(built));
  }();
  return info;
}

}  // namespace engine
