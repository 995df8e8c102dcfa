#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>

#include "engine/core/reflection.h"

namespace Game {

// Bounds on the game's authored groups, about ten times the largest the shipped levels and
// props use: a stand or a prop past them would load and then make every frame crawl. The
// content generators hold their output to the same numbers.
inline constexpr size_t kMaxZombiesPerStand = 100;
inline constexpr size_t kMaxPiecesPerProp = 150;

// Refuses a prop whose piece lists, given as (field, count) in authored order, hold more than
// `kMaxPiecesPerProp` pieces together, naming the field where the total passes the limit.
void CheckPropPieces(engine::LoadContext& context,
                     std::initializer_list<std::pair<const char*, size_t>> lists);

}  // namespace Game
