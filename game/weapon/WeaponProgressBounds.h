#pragma once

#include <vector>

namespace Game::Weapon {

class WeaponPresets;
class WeaponSaveFiles;

// Holds the progress a weapon's save files brought back to what the game can have sold: steps
// within each level's need, levels bought in order, the parameters on the level after the last
// one all three completed, the weapon level equal to the levels completed, and the unlock
// progress within its window. A hand-edited file, or a purchase cut short between the weapon's
// files, loads corrected; each correction is a warning naming the save file and the field.
// `read` tells, per parameter, whether its file was read: one that was not (lost, or damaged
// past use) is given the levels the others completed rather than taking them back from those.
void KeepProgressInBounds(WeaponPresets& weapon, const WeaponSaveFiles& files,
                          const std::vector<bool>& read);

}  // namespace Game::Weapon
