#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class RectTransform;
class Scene;
}  // namespace engine

namespace app {

// Every element (object with a RectTransform) active under the enabled root canvases: canvas
// by canvas in draw order, parents before children. Only the interface, so a look at it stays
// cheap however big the level is.
std::vector<engine::RectTransform*> ActiveUIElements(const engine::Scene& scene);

// The active elements a tap may be aimed at by name: those named `name` or carrying a
// component of the registered type `name` (or of a type derived from it).
std::vector<engine::RectTransform*> FindActiveElements(const engine::Scene& scene,
                                                       std::string_view name);

// Where a tap on the element lands: the centre of its screen rectangle.
glm::vec2 TapPoint(const engine::RectTransform& element);

// Whether a tap at the element's centre reaches it: the topmost element catching the pointer
// there is the element itself or lies under it.
bool TapReaches(const engine::Scene& scene, const engine::RectTransform& element);

// Of the matching elements, the first a tap reaches, else the first one; null when none is
// active. Screens may keep a faded-out copy of a button active under the visible one.
engine::RectTransform* FindTapTarget(const engine::Scene& scene, std::string_view name);

}  // namespace app
