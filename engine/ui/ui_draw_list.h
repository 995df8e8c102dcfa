#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Scene;

// One graphic as the renderer draws it, in screen pixels with the origin at the bottom-left.
struct UIDrawItem {
  Graphic* graphic = nullptr;          // an Image or a Text
  Canvas* canvas = nullptr;            // the root canvas it is drawn on
  std::array<glm::vec2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
  Rect screenRect;                     // the bounds of the corners
  Color color;              // the graphic's colour times the tint of a control showing its state
  float groupAlpha = 1.0f;  // the opacity its fade groups give it
  bool catchesPointer = false;  // a raycast target not let through by a fade group
};

// The enabled root canvases on active objects, in draw order: ascending sort order, equal
// orders in scene order.
std::vector<Canvas*> CollectRootCanvases(const Scene& scene);

// Every enabled graphic under the root canvases in draw order: canvas by canvas, and within a
// canvas parents before children and earlier siblings before later ones, so the last item is
// drawn on top. Brings the layout up to date first.
std::vector<UIDrawItem> CollectUIDrawList(const Scene& scene);

// The objects whose graphics catch the pointer at this screen point, topmost first.
std::vector<GameObject*> UIRaycastAll(const Scene& scene, glm::vec2 screenPoint);
// The topmost of them, or null.
GameObject* UIRaycast(const Scene& scene, glm::vec2 screenPoint);

}  // namespace engine
