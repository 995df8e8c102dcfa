#pragma once

// Index:
//   CloneMap     - originals to copies while an object tree is copied
//   LoadContext  - what a field needs while it is read from authored JSON
//   FieldInfo, OperationInfo, TypeInfo - one registered type
//   TypeRegistry - every registered type, by C++ type and by name
//   ENGINE_TYPE / ENGINE_REGISTER - how a type declares and registers itself

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Collider;
class Component;
class Object;
struct Collision;
struct TypeInfo;

// The per-frame operations of a component type, one bit each: the scene calls each of them only
// on the components whose type overrides it.
enum FramePhase : uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4 };
// The contact messages, one bit each.
enum ContactMessage : uint8_t {
  kTriggerEnterMessage = 1,
  kTriggerStayMessage = 2,
  kTriggerExitMessage = 4,
  kCollisionEnterMessage = 8,
  kCollisionStayMessage = 16,
  kCollisionExitMessage = 32,
};

namespace detail {
// A member pointer still typed as Component's is the do-nothing default; any other type means
// the component or one of its bases overrides the operation.
template <class Fixed, class Update, class Late>
constexpr uint8_t FramePhasesOf(Fixed, Update, Late) {
  using Default = void (Component::*)();
  return static_cast<uint8_t>((std::is_same_v<Fixed, Default> ? 0 : kFixedUpdatePhase) |
                              (std::is_same_v<Update, Default> ? 0 : kUpdatePhase) |
                              (std::is_same_v<Late, Default> ? 0 : kLateUpdatePhase));
}

// Likewise for the contact messages: the physics world sends each only to the components whose
// type handles it.
template <class TriggerEnter, class TriggerStay, class TriggerExit, class CollisionEnter,
          class CollisionStay, class CollisionExit>
constexpr uint8_t ContactMessagesOf(TriggerEnter, TriggerStay, TriggerExit, CollisionEnter,
                                    CollisionStay, CollisionExit) {
  using Trigger = void (Component::*)(Collider&);
  using Touch = void (Component::*)(const Collision&);
  return static_cast<uint8_t>((std::is_same_v<TriggerEnter, Trigger> ? 0 : kTriggerEnterMessage) |
                              (std::is_same_v<TriggerStay, Trigger> ? 0 : kTriggerStayMessage) |
                              (std::is_same_v<TriggerExit, Trigger> ? 0 : kTriggerExitMessage) |
                              (std::is_same_v<CollisionEnter, Touch> ? 0 : kCollisionEnterMessage) |
                              (std::is_same_v<CollisionStay, Touch> ? 0 : kCollisionStayMessage) |
                              (std::is_same_v<CollisionExit, Touch> ? 0 : kCollisionExitMessage));
}
}  // namespace detail

// Originals mapped to their copies (objects, transforms and components) while a tree is
// copied; references to anything outside the copied tree keep their target.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }
  Object* Find(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

// The reader of one authored file. A field reports a bad value with Fail, which names the file
// and the JSON pointer of the value being read; Scope keeps that pointer current.
class LoadContext {
 public:
  virtual ~LoadContext() = default;

  // Reports a bad value at the current pointer; never returns (the loader's Raise throws).
  [[noreturn]] void Fail(const std::string& message) {
    Raise(message);
    std::abort();
  }
  // A reference inside the same template, by a path of child names from the template root
  // ("" is the root). `componentType` is null for a reference to the object or its transform.
  // Resolved once the whole template exists; `assign` receives the target.
  virtual void ResolveLater(std::string path, const TypeInfo* componentType,
                            std::function<void(Object*)> assign) = 0;
  // A template's root object or a data asset, by its path under assets/.
  virtual Object* LoadAsset(const std::string& assetPath) = 0;
  // Whether a file the store does not read itself (a sound) exists under assets/. A context
  // with no assets folder behind it cannot tell and says yes.
  virtual bool HasAssetFile(const std::string& /*assetPath*/) const { return true; }

  // The JSON pointer of the value being read, e.g. "/children/0/components/1/speed".
  std::string Pointer() const;

  class Scope {
   public:
    Scope(LoadContext& context, std::string token) : context_(context) {
      context_.pointer_.push_back(std::move(token));
    }
    Scope(LoadContext& context, size_t index) : Scope(context, std::to_string(index)) {}
    // Back at a pointer kept earlier with PointerTokens(), below the current one.
    Scope(LoadContext& context, const std::vector<std::string>& tokens)
        : context_(context), count_(tokens.size()) {
      context_.pointer_.insert(context_.pointer_.end(), tokens.begin(), tokens.end());
    }
    ~Scope() { context_.pointer_.resize(context_.pointer_.size() - count_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& context_;
    size_t count_ = 1;
  };

  // The tokens of Pointer(), to come back to the same place later.
  const std::vector<std::string>& PointerTokens() const { return pointer_; }

 protected:
  // Ends the load of the file with an error naming it, Pointer() and `message`; must throw.
  virtual void Raise(const std::string& message) = 0;

 private:
  std::vector<std::string> pointer_;
};

// The argument of an editor-bound call or an animation event.
using OperationArg = std::variant<std::monostate, int, float, bool, std::string>;

struct FieldInfo {
  std::string name;
  std::function<void(const nlohmann::json&, void* instance, LoadContext&)> load;
  std::function<void(const void* instance, nlohmann::json&)> store;
  std::function<void(const void* original, void* copy, const CloneMap&)> copy;
  // Whether the value is empty (an empty reference, list or text); null for kinds of value that
  // cannot be empty.
  std::function<bool(const void* instance)> isEmpty;
  // Runs the authored checks of the records the field holds (itself or in a list); null when it
  // holds none.
  std::function<void(const void* instance, LoadContext&)> checkInside;
  // The game cannot run with this field left empty, and the loader refuses a file that does so.
  bool required = false;
};

struct OperationInfo {
  std::string name;
  size_t argIndex = 0;  // the OperationArg alternative it takes; 0 for none
  std::function<void(Object& target, const OperationArg& arg)> invoke;
};

enum class TypeKind { Component, Asset, Record };

struct TypeInfo {
  std::string name;
  TypeKind kind = TypeKind::Record;
  std::type_index cppType = typeid(void);
  const TypeInfo* base = nullptr;
  // Creates a component or an asset with its construction defaults; empty for abstract types
  // and records.
  std::function<std::unique_ptr<Object>()> create;
  std::function<bool(const Object&)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // For a component type: which of FixedUpdate, Update and LateUpdate it overrides.
  uint8_t framePhases = 0;
  // Which contact messages (ContactMessage bits) it overrides.
  uint8_t contactMessages = 0;
  // Rules on the authored values as a whole (a value that must index a list, ...), run by the
  // loader once the file's references are resolved; each Fails through the context.
  std::vector<std::function<void(const void* instance, LoadContext&)>> checks;

  // Fields of the bases first, then this type's own.
  template <class Fn>
  void ForEachField(Fn&& fn) const {
    if (base) base->ForEachField(fn);
    for (const FieldInfo& field : fields)
      fn(field);
  }
  const FieldInfo* FindField(std::string_view fieldName) const;
  const OperationInfo* FindOperation(std::string_view operationName) const;
  bool IsA(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  // The type's description, built from its Reflect the first time it is asked for.
  template <class T>
  static const TypeInfo& Get();
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();

 private:
  static void Add(const TypeInfo& info);
};

}  // namespace engine

// Inside a registered class: names the type and declares its Reflect, which lists the fields
// that authored data fills and copies carry over, and the operations events may call.
// EngineFramePhases and EngineContactMessages are members so that they may name the class's own
// private overrides.
#define ENGINE_TYPE(T)                                                                            \
 public:                                                                                          \
  using ReflectedSelf = T;                                                                        \
  static constexpr std::string_view kTypeName = #T;                                               \
  template <class Self = T>                                                                       \
  static constexpr uint8_t EngineFramePhases() {                                                  \
    return ::engine::detail::FramePhasesOf(&Self::FixedUpdate, &Self::Update, &Self::LateUpdate); \
  }                                                                                               \
  template <class Self = T>                                                                       \
  static constexpr uint8_t EngineContactMessages() {                                              \
    return ::engine::detail::ContactMessagesOf(&Self::OnTriggerEnter, &Self::OnTriggerStay,       \
                                               &Self::OnTriggerExit, &Self::OnCollisionEnter,     \
                                               &Self::OnCollisionStay, &Self::OnCollisionExit);   \
  }                                                                                               \
  static void Reflect([[maybe_unused]] ::engine::TypeBuilder<T>& type)

// After the class, in its namespace: makes the type known by name before main starts, so
// authored files can name it.
#define ENGINE_REGISTER(T) \
  inline const ::engine::TypeInfo& engine_registered_##T = ::engine::TypeRegistry::Get<T>();
