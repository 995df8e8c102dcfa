#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/garage/UISlot.h"

namespace Game::Garage {

// Shows one cell per step needed and lights one per step bought.
inline void ShowSteps(const std::vector<engine::Ref<UISlot>>& cells, int needSteps, int hasSteps) {
  for (size_t i = 0; i < cells.size(); ++i) {
    UISlot* cell = cells[i].Get();
    if (!cell) continue;
    const int index = static_cast<int>(i);
    cell->SetActive(index < needSteps);
    cell->SwitchActive(index < hasSteps);
  }
}

}  // namespace Game::Garage
