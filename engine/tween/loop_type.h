#pragma once

#include "engine/core/enum_table.h"

namespace engine {

// What a looping tween does at the end of each loop:
//   Restart      jumps back to its start value and plays again;
//   Yoyo         plays backwards to the start, then forwards again (an even count ends at the
//                start);
//   Incremental  continues from where the loop ended, by the same change again (a spin that
//                never stops, a path that keeps climbing).
enum class LoopType { Restart, Yoyo, Incremental };
ENGINE_ENUM(LoopType, Restart, Yoyo, Incremental)

}  // namespace engine
