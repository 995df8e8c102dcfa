/*
 * Lays out active children that have a RectTransform as a grid centred on the parent, in child
 * order. Positions are recomputed from scratch on each call, so hiding a child closes its gap.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void GridLayoutGroup::Arrange() {
  std::vector<RectTransform*> cells;
  for (Transform* child : transform().children())
    if (child->gameObject().activeSelf())
      if (auto* cell = child->gameObject().GetComponent<RectTransform>()) cells.push_back(cell);
  if (cells.empty()) return;

  const int columns = std::max(columns_, 1);
  const int count = static_cast<int>(cells.size());
  // Rounds up, so 5 cells in 3 columns make 2 rows.
  const int rows = (count + columns - 1) / columns;
  const glm::vec2 step = cellSize_ + spacing_;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    // A short last row is centred by its own count: with 2 cells left, x is -0.5 and 0.5 steps.
    const int inRow = std::min(columns, count - row * columns);
    const float x = (static_cast<float>(i % columns) - (inRow - 1) * 0.5f) * step.x;
    const float y = ((rows - 1) * 0.5f - static_cast<float>(row)) * step.y;
    RectTransform& cell = *cells[i];
    // With both anchors at the centre, the size delta is the full cell size and the position is
    // measured from the parent's centre.
    cell.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    cell.SetSizeDelta(cellSize_);
    cell.SetAnchoredPosition({x, y});
  }
}

}  // namespace engine

namespace engine {

void GridLayoutGroup::Reflect(::engine::TypeBuilder<GridLayoutGroup>& type) {
  type.Field("cellSize", &GridLayoutGroup::cellSize_)
      .Field("spacing", &GridLayoutGroup::spacing_)
      .Field("columns", &GridLayoutGroup::columns_);
}

}  // namespace engine
