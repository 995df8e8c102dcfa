#include "engine/window/draw_calls.h"

namespace engine {
namespace {

// The renderer runs on one thread, the one that owns the GL context.
uint64_t issued = 0;

}  // namespace

uint64_t DrawCallsIssued() {
  return issued;
}

void CountDrawCall() {
  ++issued;
}

}  // namespace engine
