#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

// A node of the scene: a name, a tag, a layer, an activation flag, a transform and components.
// Objects are created and destroyed through their scene, which owns them.
class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0 to 31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyRequested() const { return destroyRequested_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component), &TypeOf<T>());
    return added;
  }
  // Adds a component of a registered type by its name; null for an unknown name.
  Component* AddComponent(std::string_view typeName);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The contact messages any of its components handles (ContactMessage bits).
  uint8_t contactMessages() const { return contactMessages_; }
  template <class T>
  T* GetComponent() const {
    return FindComponent<T>([](const T&) { return true; });
  }
  // The first component of type T (or derived from it) for which `accept` holds.
  template <class T, class Accept>
  T* FindComponent(Accept&& accept) const;
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    FindComponent<T>([&found](T& component) {
      found.push_back(&component);
      return false;
    });
    return found;
  }
  // Depth first, this object first; inactive objects only with `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform_.children())
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* at = &transform_; at; at = at->parent()) {
      const GameObject& object = at->gameObject();
      if (!includeInactive && !object.activeInHierarchy()) continue;
      if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
  }

  template <class T>
  static const TypeInfo& TypeOf();

 private:
  friend class Scene;
  friend class Transform;
  GameObject(Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> component, const TypeInfo* type);
  // The components whose registered type is `type` or derives from it, in order; kept per type
  // once asked for, until the components change.
  const std::vector<Component*>& IndexedComponents(const TypeInfo& type) const;
  void ComponentsChanged();
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    FindComponent<T>([&found](T& component) {
      found.push_back(&component);
      return false;
    });
    for (Transform* child : transform_.children())
      child->gameObject().CollectInChildren(found, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // Lookups by type on objects with many components: a per-frame lookup must not walk them all.
  mutable std::unordered_map<const TypeInfo*, std::vector<Component*>> byType_;
  size_t storageIndex_ = 0;
  uint8_t contactMessages_ = 0;
};

// Below this many components a lookup walks them; from it on, it uses the per-type index.
inline constexpr size_t kIndexedComponentsFrom = 16;

// Types that declare their own ENGINE_TYPE are matched through the registry (a few pointer
// compares); interfaces without one fall back to dynamic_cast.
template <class T>
concept SelfRegisteredType = requires {
  typename T::ReflectedSelf;
}
&&std::is_same_v<typename T::ReflectedSelf, T>;

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/type_registry.h"

template <class T>
const engine::TypeInfo& engine::GameObject::TypeOf() {
  return engine::TypeRegistry::Get<T>();
}

template <class T, class Accept>
T* engine::GameObject::FindComponent(Accept&& accept) const {
  if constexpr (SelfRegisteredType<T>) {
    const TypeInfo& type = TypeRegistry::Get<T>();
    if (components_.size() < kIndexedComponentsFrom) {
      for (const auto& component : components_)
        if (component->type_->IsA(type) && accept(static_cast<T&>(*component)))
          return static_cast<T*>(component.get());
      return nullptr;
    }
    for (Component* component : IndexedComponents(type))
      if (accept(static_cast<T&>(*component))) return static_cast<T*>(component);
    return nullptr;
  } else {
    for (const auto& component : components_)
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && accept(*typed)) return typed;
    return nullptr;
  }
}
