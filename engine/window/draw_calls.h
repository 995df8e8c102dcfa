#pragma once

#include <cstdint>

namespace engine {

// How many draw calls the renderer has issued since the program started; a frame's count is
// the difference across it (GLRenderer::lastFrameDrawCalls).
uint64_t DrawCallsIssued();
void CountDrawCall();

}  // namespace engine
