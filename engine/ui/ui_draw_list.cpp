#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

std::unordered_map<const Graphic*, Color> ControlTints(const Scene& scene) {
  std::unordered_map<const Graphic*, Color> tints;
  for (const Selectable* control : scene.FindObjectsOfType<Selectable>()) {
    if (!control->isActiveAndEnabled()) continue;
    if (const Graphic* target = control->targetGraphic()) tints[target] = control->tint();
  }
  return tints;
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void CollectUnder(const Transform& at, Canvas& canvas,
                  const std::unordered_map<const Graphic*, Color>& tints,
                  std::vector<UIDrawItem>& items) {
  const GameObject& object = at.gameObject();
  if (!object.activeInHierarchy() || object.destroyRequested()) return;
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (!graphic->isActiveAndEnabled() || graphic->destroyRequested()) continue;
    UIDrawItem item;
    item.graphic = graphic;
    item.canvas = &canvas;
    const auto corners = graphic->rectTransform().GetWorldCorners();
    for (size_t i = 0; i < corners.size(); ++i)
      item.corners[i] = glm::vec2(corners[i]);
    item.screenRect = graphic->rectTransform().GetScreenRect();
    auto tint = tints.find(graphic);
    item.color = tint == tints.end() ? graphic->color() : Multiply(graphic->color(), tint->second);
    const FadeState fade = ResolveFadeGroups(object);
    item.groupAlpha = fade.alpha;
    item.catchesPointer = graphic->raycastTarget() && fade.blocksRaycasts;
    items.push_back(item);
  }
  for (const Transform* child : at.children())
    CollectUnder(*child, canvas, tints, items);
}

}  // namespace

std::vector<Canvas*> CollectRootCanvases(const Scene& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : scene.FindObjectsOfType<Canvas>())
    if (canvas->isActiveAndEnabled() && !canvas->destroyRequested() && canvas->isRootCanvas())
      canvases.push_back(canvas);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder() < b->sortOrder();
  });
  return canvases;
}

std::vector<UIDrawItem> CollectUIDrawList(const Scene& scene) {
  std::vector<UIDrawItem> items;
  const auto tints = ControlTints(scene);
  for (Canvas* canvas : CollectRootCanvases(scene)) {
    canvas->rectTransform().SyncHierarchy();
    CollectUnder(canvas->transform(), *canvas, tints, items);
  }
  return items;
}

std::vector<GameObject*> UIRaycastAll(const Scene& scene, glm::vec2 screenPoint) {
  std::vector<GameObject*> hits;
  const auto items = CollectUIDrawList(scene);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->catchesPointer) continue;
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
