#pragma once

#include "engine/window/gl_api.h"

namespace engine {

// Blends colour by the source alpha while the frame's own alpha only grows, so a captured frame
// stays opaque wherever something opaque or the clear colour lies underneath.
inline void SetAlphaBlending() {
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Adds the source colour (glows, muzzle flashes); alpha as above.
inline void SetAdditiveBlending() {
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
