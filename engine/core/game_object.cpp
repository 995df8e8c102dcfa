/*
 * Keeps a scene object's activation, layer and component lookups in step with its scene. Adding a
 * component ends in Attach, which binds it to the object, resets the data derived from the
 * component list and then tells the scene. Activation reaches the scene only when the effective
 * state, ancestors included, flips.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this, LifeToken()) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    LogError("GameObject.SetLayer: layer " + std::to_string(layer) + " of \"" + name_ +
             "\" is not in 0..31");
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  transform_.TellOwnWatchers();
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* at = &transform_; at; at = at->parent())
    if (!at->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Under an inactive parent both samples are false, so only the flag changes and the scene is not
  // called.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  const bool isActive = activeInHierarchy();
  if (wasActive && !isActive) scene_->Deactivate(*this);
  if (!wasActive && isActive) scene_->Activate(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component& attached = *component;
  // Filled in before the calls below: ComponentsChanged reads the message bits, and type lookups
  // dereference type_.
  attached.owner_ = this;
  attached.type_ = type;
  attached.contactMessages_ = type->contactMessages;
  components_.push_back(std::move(component));
  ComponentsChanged();
  scene_->ComponentAttached(attached);
}

void GameObject::ComponentsChanged() {
  // Cached lists would lack a newly attached component, so they are dropped and refilled on
  // demand.
  byType_.clear();
  contactMessages_ = 0;
  for (const auto& component : components_)
    contactMessages_ |= component->contactMessages_;
}

const std::vector<Component*>& GameObject::IndexedComponents(const TypeInfo& type) const {
  auto [entry, added] = byType_.try_emplace(&type);
  // A type without matches keeps its empty list, so asking again walks nothing.
  if (added)
    for (const auto& component : components_)
      if (component->type_->IsA(type)) entry->second.push_back(component.get());
  return entry->second;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type || type->kind != TypeKind::Component || !type->create) return nullptr;
  std::unique_ptr<Object> created = type->create();
  // The cast is unchecked at run time and relies on the kind test above.
  auto* component = static_cast<Component*>(created.release());
  Attach(std::unique_ptr<Component>(component), type);
  return component;
}

}  // namespace engine
