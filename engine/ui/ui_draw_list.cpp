#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event_system.h"

namespace engine {
namespace {

// Sibling indices from the scene root down: comparing them gives the scene order.
std::vector<int> ScenePlace(const Transform& transform) {
  std::vector<int> place;
  for (const Transform* at = &transform; at; at = at->parent())
    place.push_back(at->GetSiblingIndex());
  // Gathered leaf first, so it is reversed: vectors compare element by element, and the root's
  // index has to count first. {0, 2} then sorts before {1}, and a parent {1} before its child {1,
  // 0}.
  std::reverse(place.begin(), place.end());
  return place;
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Rect Bounds(const std::array<glm::vec2, 4>& corners) {
  glm::vec2 low = corners[0];
  glm::vec2 high = corners[0];
  for (const glm::vec2& corner : corners) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// What a walk down a canvas is for: drawing wants every graphic and the controls that tint
// them; a raycast wants only the graphics that catch the pointer, and skips placing the rest.
enum class Walk { Draw, Raycast };

// One walk down a canvas: each object's rectangle comes from its parent's size and its fade
// state from its parent's, so nothing is looked up twice. The controls met on the way are kept
// in `controls` when drawing, to tint their graphics.
void CollectUnder(const Transform& at, Canvas& canvas, glm::vec2 parentSize, FadeState above,
                  Walk walk, std::vector<UIDrawItem>& items,
                  std::vector<const Selectable*>* controls) {
  const GameObject& object = at.gameObject();
  if (!object.activeInHierarchy() || object.destroyRequested()) return;
  const FadeState fade = CombineFadeGroups(above, object);
  const RectTransform* rect = object.GetComponent<RectTransform>();
  const Rect local = rect ? rect->RectInParent(parentSize) : Rect{};
  // The registered types tell a graphic or a control apart: the walk meets every component
  // of the interface each frame, and a dynamic_cast for each showed in the busiest fight.
  static const TypeInfo& graphicType = TypeRegistry::Get<Graphic>();
  static const TypeInfo& controlType = TypeRegistry::Get<Selectable>();
  for (const auto& component : object.components()) {
    if (!component->isActiveAndEnabled() || component->destroyRequested()) continue;
    const TypeInfo& type = component->type();
    if (controls && type.IsA(controlType))
      controls->push_back(static_cast<const Selectable*>(component.get()));
    if (!rect || !type.IsA(graphicType)) continue;
    auto* graphic = static_cast<Graphic*>(component.get());
    const bool catchesPointer = graphic->raycastTarget() && fade.blocksRaycasts;
    if (walk == Walk::Raycast && !catchesPointer) continue;
    UIDrawItem item;
    item.graphic = graphic;
    item.canvas = &canvas;
    item.corners = {
        glm::vec2(at.TransformPoint({local.x, local.y, 0.0f})),
        glm::vec2(at.TransformPoint({local.x, local.y + local.height, 0.0f})),
        glm::vec2(at.TransformPoint({local.x + local.width, local.y + local.height, 0.0f})),
        glm::vec2(at.TransformPoint({local.x + local.width, local.y, 0.0f}))};
    item.screenRect = Bounds(item.corners);
    item.color = graphic->color();
    item.groupAlpha = fade.alpha;
    item.catchesPointer = catchesPointer;
    items.push_back(item);
  }
  const glm::vec2 size = rect ? local.size() : glm::vec2(0.0f);
  for (const Transform* child : at.children())
    CollectUnder(*child, canvas, size, fade, walk, items, controls);
}

void CollectCanvas(Canvas& canvas, Walk walk, std::vector<UIDrawItem>& items,
                   std::vector<const Selectable*>* controls) {
  canvas.rectTransform().SyncHierarchy();
  const Transform* parent = canvas.transform().parent();
  const FadeState above = parent ? ResolveFadeGroups(parent->gameObject()) : FadeState{};
  CollectUnder(canvas.transform(), canvas, glm::vec2(0.0f), above, walk, items, controls);
}

}  // namespace

std::vector<Canvas*> CollectRootCanvases(const Scene& scene) {
  std::vector<std::pair<std::vector<int>, Canvas*>> ordered;
  if (const auto* events = scene.FindSystem<UIEventSystem>()) {
    for (const Ref<Canvas>& known : events->canvases()) {
      Canvas* canvas = known.Get();
      if (canvas && canvas->isActiveAndEnabled() && !canvas->destroyRequested() &&
          canvas->isRootCanvas())
        ordered.emplace_back(ScenePlace(canvas->transform()), canvas);
    }
  }
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    // std::sort promises no order between equals, so the scene place decides ties: sort orders 1,
    // 0, 0 at places {0}, {1}, {2} come out as {1}, {2}, {0}.
    if (a.second->sortOrder() != b.second->sortOrder())
      return a.second->sortOrder() < b.second->sortOrder();
    return a.first < b.first;
  });
  std::vector<Canvas*> canvases;
  for (const auto& entry : ordered)
    canvases.push_back(entry.second);
  return canvases;
}

std::vector<UIDrawItem> CollectUIDrawList(const Scene& scene) {
  std::vector<UIDrawItem> items;
  std::vector<const Selectable*> controls;
  for (Canvas* canvas : CollectRootCanvases(scene))
    CollectCanvas(*canvas, Walk::Draw, items, &controls);
  std::unordered_map<const Graphic*, Color> tints;
  for (const Selectable* control : controls)
    if (const Graphic* target = control->targetGraphic()) tints[target] = control->tint();
  for (UIDrawItem& item : items) {
    auto tint = tints.find(item.graphic);
    if (tint != tints.end()) item.color = Multiply(item.color, tint->second);
  }
  return items;
}

std::vector<GameObject*> UIRaycastAll(const Scene& scene, glm::vec2 screenPoint) {
  std::vector<UIDrawItem> items;
  for (Canvas* canvas : CollectRootCanvases(scene))
    CollectCanvas(*canvas, Walk::Raycast, items, nullptr);
  std::vector<GameObject*> hits;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // The bounds rule most graphics out before the exact test in the element's own space.
    if (!it->catchesPointer || !it->screenRect.Contains(screenPoint)) continue;
    if (it->graphic->rectTransform().ContainsScreenPoint(screenPoint))
      hits.push_back(&it->graphic->gameObject());
  }
  return hits;
}

GameObject* UIRaycast(const Scene& scene, glm::vec2 screenPoint) {
  const auto hits = UIRaycastAll(scene, screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
