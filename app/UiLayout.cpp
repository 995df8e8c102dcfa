/*
 * Reads which interface elements are showing, groups them into pieces, and reports layout faults
 * as text or the whole layout as JSON. ReadUiLayout walks the root canvases and appends each
 * element before its children, so a place in the element list stands for a place in the draw
 * order. Elements that span their parent become layers; the groups beside them that draw something
 * and hold a text or a tap target become pieces. A second pass marks the pieces covered by later
 * elements, and LayoutFaults leaves those out of its overlap check.
 */
#include "app/UiLayout.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace app {
namespace {

// Layout arithmetic leaves fractions of a pixel; edges that touch are not over each other.
constexpr float kPixelSlack = 0.5f;
// Below this opacity nothing can be made out.
constexpr float kFaintest = 0.02f;

// The slack widens the outer rectangle on each side: against a right edge at 540, an inner edge at
// 540.4 is inside and one at 540.6 is not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - kPixelSlack && inner.y >= outer.y - kPixelSlack &&
         inner.x + inner.width <= outer.x + outer.width + kPixelSlack &&
         inner.y + inner.height <= outer.y + outer.height + kPixelSlack;
}

// Here the slack works the other way, so rectangles must share more than half a pixel on both
// axes. If one ends at 100, a neighbour starting at 99.7 only touches it, while one starting at
// 99.4 overlaps.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x + kPixelSlack < b.x + b.width && b.x + kPixelSlack < a.x + a.width &&
         a.y + kPixelSlack < b.y + b.height && b.y + kPixelSlack < a.y + a.height;
}

// The first two drawn rectangles of the pieces that lie over each other.
std::optional<std::pair<engine::Rect, engine::Rect>> FirstOverlap(const ScreenPiece& a,
                                                                  const ScreenPiece& b) {
  for (const engine::Rect& ra : a.drawn)
    for (const engine::Rect& rb : b.drawn)
      if (Overlap(ra, rb)) return std::pair{ra, rb};
  return std::nullopt;
}

std::string Describe(const engine::Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
  return text;
}

// Fills the layout it is given by reference. pieceEnds_ grows together with the layout's pieces,
// so the same index means the same piece in both.
class LayoutReader {
 public:
  explicit LayoutReader(UiLayout& layout) : layout_(layout) {}

  // Where each piece's elements end in the draw order: what comes after is drawn over it.
  const std::vector<size_t>& pieceEnds() const { return pieceEnds_; }

  void ReadCanvas(const engine::Canvas& canvas) {
    const engine::GameObject& root = canvas.gameObject();
    const engine::FadeState fade = engine::CombineFadeGroups({}, root);
    if (fade.alpha < kFaintest) return;
    const auto* rect = root.GetComponent<engine::RectTransform>();
    if (!rect) return;
    // The root gets its own rectangle as its parent's, which always makes it a layer, so pieces
    // are looked for among its children.
    Read(root, root.name(), rect->GetScreenRect(), fade, true);
  }

 private:
  struct Subtree {
    bool shown = false;
    bool holdsContent = false;  // a text or a tap target somewhere in it
    std::vector<engine::Rect> drawn;
  };

  // `withinLayers`: the parent is the canvas or a layer. A layer there (a screen group, a
  // backdrop) stands behind the pieces; a shown element beside it that holds a text or a tap
  // target and draws something is a piece of the screen.
  Subtree Read(const engine::GameObject& object, const std::string& path,
               const engine::Rect& parentRect, engine::FadeState fade, bool withinLayers) {
    Subtree tree;
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return tree;
    const engine::Rect own = rect->GetScreenRect();
    // An object without a size drops out together with everything below it, as does one without a
    // RectTransform.
    if (own.width <= 0.0f || own.height <= 0.0f) return tree;
    tree.shown = true;

    ShownElement element;
    element.path = path;
    element.rect = own;
    const bool stretched =
        rect->anchorMin() == glm::vec2(0.0f) && rect->anchorMax() == glm::vec2(1.0f);
    // Only an unbroken chain of layers from the root lets an element be a layer. A background
    // stretched over a button inside a piece is therefore ordinary content of that piece.
    element.layer = withinLayers && (stretched || Inside(parentRect, own));
    if (const auto* graphic = object.GetComponent<engine::Graphic>();
        graphic && graphic->enabled()) {
      // Colour and group fade multiply: a colour alpha of 0.5 under a fade of 0.4 gives 0.2.
      element.opacity = graphic->color().a * fade.alpha;
      const bool visible = element.opacity >= kFaintest;
      if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
        element.text = visible && !text->plainText().empty();
        element.drawn = element.text;
      } else {
        element.drawn = visible;
      }
      // Opacity plays no part in this, so a fully transparent graphic that catches the pointer
      // still counts as interactive.
      element.interactive = graphic->raycastTarget() && fade.blocksRaycasts;
    }
    // Covers controls whose own object has no graphic that catches the pointer.
    if (const auto* selectable = object.GetComponent<engine::Selectable>();
        selectable && selectable->enabled() && selectable->interactable() && fade.interactable &&
        fade.blocksRaycasts)
      element.interactive = true;
    // Copied out because the element is moved into the list before the children are read.
    const bool layer = element.layer;
    if (!layer) {
      tree.holdsContent = element.text || element.interactive;
      if (element.drawn) tree.drawn.push_back(own);
    }
    layout_.elements.push_back(std::move(element));

    for (const engine::Transform* child : object.transform().children()) {
      const engine::GameObject& next = child->gameObject();
      if (!next.activeSelf()) continue;
      const engine::FadeState below = engine::CombineFadeGroups(fade, next);
      if (below.alpha < kFaintest) continue;
      const Subtree sub = Read(next, path + "/" + next.name(), own, below, layer);
      // Children of a layer stand as pieces of their own, so their rectangles are not merged
      // upwards; inside a piece they are.
      if (!sub.shown || layer) continue;
      tree.holdsContent = tree.holdsContent || sub.holdsContent;
      tree.drawn.insert(tree.drawn.end(), sub.drawn.begin(), sub.drawn.end());
    }
    // Recorded after the children, so the end index lies past the last descendant. A piece whose
    // elements are 4 to 6 gets 7, and the elements from 7 on are drawn over it.
    if (withinLayers && !layer && tree.holdsContent && !tree.drawn.empty()) {
      layout_.pieces.push_back({path, tree.drawn});
      pieceEnds_.push_back(layout_.elements.size());
    }
    return tree;
  }

  UiLayout& layout_;
  std::vector<size_t> pieceEnds_;
};

// Enough to hide what lies under it.
constexpr float kMostlyOpaque = 0.6f;

// A piece is behind only when one single later element covers all its drawn rectangles; two that
// cover it between them do not count. The covering element may be a layer or part of another
// piece.
void MarkPiecesBehind(UiLayout& layout, const std::vector<size_t>& pieceEnds) {
  for (size_t p = 0; p < layout.pieces.size(); ++p) {
    ScreenPiece& piece = layout.pieces[p];
    for (size_t e = pieceEnds[p]; e < layout.elements.size() && !piece.behind; ++e) {
      const ShownElement& over = layout.elements[e];
      if (!over.drawn || over.opacity < kMostlyOpaque) continue;
      piece.behind = std::all_of(piece.drawn.begin(), piece.drawn.end(),
                                 [&](const engine::Rect& r) { return Inside(r, over.rect); });
    }
  }
}

}  // namespace

// The origin is the left and bottom insets, so y counts up from the bottom edge. A 540x960 screen
// with insets of 40 at the top and 20 at the bottom gives (0,20 540x900).
engine::Rect UiLayout::safeArea() const {
  return {static_cast<float>(insets.left), static_cast<float>(insets.bottom),
          static_cast<float>(screen.x - insets.left - insets.right),
          static_cast<float>(screen.y - insets.top - insets.bottom)};
}

UiLayout ReadUiLayout(const engine::Scene& scene) {
  UiLayout layout;
  if (const auto* screen = scene.FindSystem<engine::Screen>()) {
    layout.screen = {screen->width(), screen->height()};
    layout.insets = screen->safeInsets();
  }
  LayoutReader reader(layout);
  for (const engine::Canvas* canvas : engine::CollectRootCanvases(scene))
    reader.ReadCanvas(*canvas);
  // Waits until each canvas has been read, because an element of a later canvas can cover a piece
  // of an earlier one.
  MarkPiecesBehind(layout, reader.pieceEnds());
  return layout;
}

std::vector<std::string> LayoutFaults(const UiLayout& layout) {
  std::vector<std::string> faults;
  const engine::Rect screen{0.0f, 0.0f, static_cast<float>(layout.screen.x),
                            static_cast<float>(layout.screen.y)};
  const engine::Rect safe = layout.safeArea();
  // An element gets at most one message here, the screen's edge coming first. Layers may reach
  // outside the safe area, and elements of covered pieces are still checked.
  for (const ShownElement& element : layout.elements) {
    if (element.drawn && !Inside(element.rect, screen))
      faults.push_back(element.path + " " + Describe(element.rect) +
                       " is cut by the screen's edge");
    else if ((element.text || element.interactive) && !element.layer && !Inside(element.rect, safe))
      faults.push_back(element.path + " " + Describe(element.rect) +
                       " lies outside the safe area " + Describe(safe));
  }
  // Starting j after i compares each pair once, and a pair gives one message however many of its
  // rectangles overlap.
  for (size_t i = 0; i < layout.pieces.size(); ++i) {
    const ScreenPiece& a = layout.pieces[i];
    for (size_t j = i + 1; j < layout.pieces.size() && !a.behind; ++j) {
      const ScreenPiece& b = layout.pieces[j];
      if (b.behind) continue;
      if (const auto over = FirstOverlap(a, b))
        faults.push_back(a.path + " " + Describe(over->first) + " and " + b.path + " " +
                         Describe(over->second) + " are over each other");
    }
  }
  return faults;
}

// Rectangles are written as [x, y, width, height] in screen pixels, and the text is one line
// without indentation. Opacity is not included.
std::string UiLayoutJson(const UiLayout& layout) {
  const auto rect = [](const engine::Rect& r) {
    return nlohmann::json::array({r.x, r.y, r.width, r.height});
  };
  nlohmann::json out;
  out["screen"] = {layout.screen.x, layout.screen.y};
  out["safe"] = {{"left", layout.insets.left},
                 {"top", layout.insets.top},
                 {"right", layout.insets.right},
                 {"bottom", layout.insets.bottom}};
  out["elements"] = nlohmann::json::array();
  for (const ShownElement& element : layout.elements)
    out["elements"].push_back({{"path", element.path},
                               {"rect", rect(element.rect)},
                               {"drawn", element.drawn},
                               {"text", element.text},
                               {"interactive", element.interactive},
                               {"layer", element.layer}});
  out["pieces"] = nlohmann::json::array();
  for (const ScreenPiece& piece : layout.pieces) {
    nlohmann::json rects = nlohmann::json::array();
    for (const engine::Rect& r : piece.drawn)
      rects.push_back(rect(r));
    out["pieces"].push_back({{"path", piece.path}, {"rects", rects}, {"behind", piece.behind}});
  }
  return out.dump();
}

}  // namespace app
