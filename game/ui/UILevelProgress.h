#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "game/ui/UICellProgressBar.h"

namespace Game {
class Level;
struct LevelData;
}  // namespace Game

namespace Game::UI {

// The menu's strip of the current stage: one cell per level of the stage (boss, melee and new
// weapon marks, the levels done and the current one) between the icons of the current and the
// next location skin. The skin manager tells it when the stage moves on.
class UILevelProgress : public engine::Component {
  ENGINE_TYPE(UILevelProgress);

  // Reads the stage, the levels in it and the skin icons again.
  void UpdateInfo();
  // How many times it was told to read them.
  int Updates() const { return _updates; }

  // The catalogue entries of the stage: `stageLength` levels of the play order from the one
  // `stageProgress` places before the level numbered `currentLevelNumber` (one-based).
  static std::vector<const LevelData*> StageLevels(int currentLevelNumber, int stageLength,
                                                   int stageProgress);
  // The catalogue indexes of those levels in a catalogue of `count` levels whose play order,
  // after the whole catalogue, repeats the levels from `repeatPoint` on.
  static std::vector<int> StageIndexes(int currentLevelNumber, int stageLength, int stageProgress,
                                       int count, int repeatPoint);

 private:
  engine::Ref<engine::Image> _imageCurrentLevel;
  engine::Ref<engine::Image> _imageNextLevel;
  std::vector<engine::Ref<UICellProgressBar>> _uiCells;
  int _updates = 0;
};
ENGINE_REGISTER(UILevelProgress)

}  // namespace Game::UI
