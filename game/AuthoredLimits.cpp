/*
 * Keeps a running total over a prop's piece lists and fails the load under the field being counted
 * once that total exceeds the limit.
 */
#include "game/AuthoredLimits.h"

#include <string>

namespace Game {

void CheckPropPieces(engine::LoadContext& context,
                     std::initializer_list<std::pair<const char*, size_t>> lists) {
  size_t total = 0;
  for (const auto& [field, count] : lists) {
    total += count;
    // Exactly 150 pieces pass; lists of 100 and 60 fail at the second, reported as 160.
    if (total <= kMaxPiecesPerProp) continue;
    engine::LoadContext::Scope scope(context, field);
    context.Fail(std::to_string(total) + " pieces in one prop, more than the " +
                 std::to_string(kMaxPiecesPerProp) + " a prop may break into");
  }
}

}  // namespace Game
