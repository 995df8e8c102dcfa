/*
 * Fills the strip in three steps: StageIndexes turns a level number and a place in the stage into
 * catalogue indexes, StageLevels looks up their entries, and UpdateInfo marks and colours the
 * cells from them and sets the two skin icons. The first two are static and touch no cell. No
 * level data is kept between calls, so a change shows only after the next UpdateInfo.
 */
#include "game/ui/UILevelProgress.h"

#include <algorithm>
#include <cstdint>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/GameSettings.h"
#include "core/PlayerState.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/LevelSkinManager.h"
#include "game/LevelsData.h"
#include "game/weapon/WeaponController.h"

namespace Game::UI {

namespace {

// A weapon is new while the weapon controller's list lacks it. End and No stand for no weapon to
// mark; without a controller, any other value counts as new.
bool IsNewWeapon(BaseCore::WeaponType weapon) {
  if (weapon == BaseCore::WeaponType::End || weapon == BaseCore::WeaponType::No) return false;
  const Weapon::WeaponController* weapons = BaseCore::Controllers::WeaponsController.Get();
  if (!weapons) return true;
  const auto& owned = weapons->AllWeapons();
  return std::find(owned.begin(), owned.end(), weapon) == owned.end();
}

}  // namespace

// Returns an empty list when the catalogue is absent or has no levels. The pointers refer to the
// catalogue's own entries, so use them at once and do not store them.
std::vector<const LevelData*> UILevelProgress::StageLevels(int currentLevelNumber, int stageLength,
                                                           int stageProgress) {
  std::vector<const LevelData*> stage;
  const LevelsData* levels = BaseCore::App::LevelsData();
  if (!levels || levels->AmountLevels() == 0) return stage;
  const int count = levels->AmountLevels();
  // The same wrap as the play order: after the last level the loop starts again here.
  const int repeatPoint =
      std::clamp(BaseCore::App::GameSettings()->NumberRepeatLevel(), 0, std::max(count - 1, 0));
  // The clamp above keeps repeatPoint within 0 to count - 1; outside that range StageIndexes would
  // return nothing.
  for (int index : StageIndexes(currentLevelNumber, stageLength, stageProgress, count, repeatPoint))
    stage.push_back(&levels->AllLevels()[static_cast<size_t>(index)]);
  return stage;
}

std::vector<int> UILevelProgress::StageIndexes(int currentLevelNumber, int stageLength,
                                               int stageProgress, int count, int repeatPoint) {
  std::vector<int> indexes;
  // A repeatPoint below count also keeps the loop length at 1 or more, so the remainder below
  // never divides by zero.
  if (count <= 0 || repeatPoint < 0 || repeatPoint >= count) return indexes;
  // Counted directly rather than by walking the play order from its start: a stored level number
  // may be as large as INT_MAX. In 64 bits, so the stage's end cannot overflow.
  const int64_t first = int64_t{currentLevelNumber} - stageProgress - 1;
  // Level 8 with length 5 and progress 2 gives first = 8 - 2 - 1 = 5 and end = 10. The second
  // bound takes effect only for a progress below -1.
  const int64_t end =
      std::min(first + stageLength, int64_t{currentLevelNumber} + int64_t{stageLength});
  const int64_t loop = count - repeatPoint;
  // With count 7 and repeatPoint 2 the loop is 5 long, so places 5 to 9 become indexes 5, 6, 2, 3,
  // 4. Places before 0 are dropped, which makes the list shorter than the stage.
  for (int64_t played = std::max<int64_t>(first, 0); played < end; ++played)
    indexes.push_back(
        static_cast<int>(played < count ? played : repeatPoint + (played - count) % loop));
  return indexes;
}

void UILevelProgress::UpdateInfo() {
  // Raised before the early return, so it counts calls even when there was nothing to read.
  ++_updates;
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  const GameController* game = BaseCore::Controllers::Game.Get();
  if (!state || !game) return;
  const int progress = state->stageProgress;
  const std::vector<const LevelData*> stage =
      StageLevels(game->CurrentLevelNumber(), state->stageLength, progress);
  for (size_t k = 0; k < _uiCells.size(); ++k) {
    UICellProgressBar* cell = _uiCells[k].Get();
    if (!cell) continue;
    // The reset has to come first: a cell after the current one gets no colour below, and a cell
    // past the end of the stage gets no marks either.
    cell->ResetCell();
    const LevelData* level = k < stage.size() ? stage[k] : nullptr;
    if (level) {
      cell->SetBoss(level->IsBossLevel);
      cell->SetMeleeCombat(level->GameType == BaseCore::GameType::MeleeCombat);
      cell->SetWeapon(IsNewWeapon(level->WeaponsLevel));
    }
    const int position = static_cast<int>(k);
    // Colour goes by position alone: with progress 2, cells 0 and 1 are complete, cell 2 is
    // selected and the rest keep their reset look.
    if (position < progress)
      cell->Complete();
    else if (position == progress)
      cell->Selected();
  }
  if (const LevelSkinManager* skins = BaseCore::Controllers::SkinLevel.Get()) {
    if (_imageCurrentLevel) _imageCurrentLevel->SetSprite(skins->GetIconCurrentLevel());
    if (_imageNextLevel) _imageNextLevel->SetSprite(skins->GetIconNextLevel());
  }
}

}  // namespace Game::UI

namespace Game::UI {

void UILevelProgress::Reflect(::engine::TypeBuilder<UILevelProgress>& type) {
  type.Field("_imageCurrentLevel", &UILevelProgress::_imageCurrentLevel)
      .Field("_imageNextLevel", &UILevelProgress::_imageNextLevel)
      .Field("_uiCells", &UILevelProgress::_uiCells)
      .Operation("UpdateInfo", &UILevelProgress::UpdateInfo);
}

}  // namespace Game::UI
