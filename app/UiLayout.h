#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/screen.h"
#include "engine/ui/rect.h"

namespace engine {
class Scene;
}  // namespace engine

namespace app {

// One element of the interface as a player sees it: shown (active, not faded out, not scaled to
// nothing), in screen pixels with the origin at the bottom-left.
struct ShownElement {
  std::string path;  // object names from the canvas down, "UI/Main/Menu/Title"
  engine::Rect rect;
  bool drawn = false;        // an image or a text that puts something on the screen
  bool text = false;         // a text with something written in it
  bool interactive = false;  // catches a tap
  bool layer = false;        // covers its parent whole: a screen group or a backdrop
  float opacity = 0.0f;      // of what it draws, its fade groups' included
};

// A piece of a screen that stands on its own (a button, a counter, a panel): the outermost
// elements below the screen groups and backdrops that hold a text or a tap target, made of what
// they draw. Two pieces over each other hide one another, unless one lies behind a backdrop
// drawn later, as the HUD lies behind the win screen.
struct ScreenPiece {
  std::string path;
  std::vector<engine::Rect> drawn;
  bool behind = false;  // wholly under a later, mostly opaque element of another piece or layer
};

struct UiLayout {
  glm::ivec2 screen{0};
  engine::SafeInsets insets;
  std::vector<ShownElement> elements;
  std::vector<ScreenPiece> pieces;

  // The screen minus the insets, origin at the bottom-left.
  engine::Rect safeArea() const;
};

// The interface as the enabled root canvases lay it out this frame.
UiLayout ReadUiLayout(const engine::Scene& scene);

// What a player would find wrong: a drawn element cut by the screen's edge, a text or tap target
// under the notch or the home bar, two pieces over each other. Empty when all is well.
std::vector<std::string> LayoutFaults(const UiLayout& layout);

// The layout as JSON for the browser build's page:
// {"screen": [w, h], "safe": {"left", "top", "right", "bottom"}, "elements": [{"path", "rect":
// [x, y, w, h], "drawn", "text", "interactive", "layer"}], "pieces": [{"path", "rects": [[x, y,
// w, h]...], "behind"}]}, y counted from the bottom of the screen.
std::string UiLayoutJson(const UiLayout& layout);

}  // namespace app
