/*
 * Finds interface elements by name or component type and tells whether a tap would reach them.
 * ActiveUIElements walks the root canvases depth first, FindActiveElements filters that list, and
 * FindTapTarget tries the matches in order with a raycast at each centre. Nothing is cached, so
 * each search walks the canvases again.
 */
#include "app/UiElements.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace app {
namespace {

// The object's own name is enough; a name that is no registered type leaves `type` null, and then
// nothing else can match.
bool Matches(const engine::GameObject& object, std::string_view name,
             const engine::TypeInfo* type) {
  if (object.name() == name) return true;
  if (!type || !type->isInstance) return false;
  for (const auto& component : object.components())
    if (type->isInstance(*component)) return true;
  return false;
}

// The walk starts at the object itself, so an object counts as under itself.
bool IsUnder(const engine::GameObject& object, const engine::GameObject& ancestor) {
  for (const engine::Transform* at = &object.transform(); at; at = at->parent())
    if (&at->gameObject() == &ancestor) return true;
  return false;
}

void CollectActive(const engine::Transform& at, std::vector<engine::RectTransform*>& found) {
  const engine::GameObject& object = at.gameObject();
  // An inactive object cuts off its whole subtree, which is why activeSelf is enough for the
  // objects below it.
  if (!object.activeSelf()) return;
  if (auto* element = object.GetComponent<engine::RectTransform>()) found.push_back(element);
  for (const engine::Transform* child : at.children())
    CollectActive(*child, found);
}

}  // namespace

std::vector<engine::RectTransform*> ActiveUIElements(const engine::Scene& scene) {
  std::vector<engine::RectTransform*> found;
  for (const engine::Canvas* canvas : engine::CollectRootCanvases(scene))
    CollectActive(canvas->transform(), found);
  return found;
}

std::vector<engine::RectTransform*> FindActiveElements(const engine::Scene& scene,
                                                       std::string_view name) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
  std::vector<engine::RectTransform*> found;
  for (engine::RectTransform* element : ActiveUIElements(scene))
    if (Matches(element->gameObject(), name, type)) found.push_back(element);
  return found;
}

glm::vec2 TapPoint(const engine::RectTransform& element) {
  return element.GetScreenRect().center();
}

bool TapReaches(const engine::Scene& scene, const engine::RectTransform& element) {
  const engine::GameObject* hit = engine::UIRaycast(scene, TapPoint(element));
  // A hit on a child, such as a label inside a button, counts; a hit on something covering the
  // button does not.
  return hit && IsUnder(*hit, element.gameObject());
}

engine::RectTransform* FindTapTarget(const engine::Scene& scene, std::string_view name) {
  const std::vector<engine::RectTransform*> found = FindActiveElements(scene, name);
  for (engine::RectTransform* element : found)
    if (TapReaches(scene, *element)) return element;
  // A covered element is still returned, so a result does not promise that the tap gets through.
  return found.empty() ? nullptr : found.front();
}

}  // namespace app
