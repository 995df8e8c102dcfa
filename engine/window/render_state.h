#pragma once

#include "engine/window/gl_api.h"
#include "engine/window/sprite_batch.h"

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

// Draws the batch's quads blended onto the surfaces they lie on (decals, shadows): tested against
// the depth without writing it, both faces, pulled toward the camera by `depthPull` units of
// polygon offset so they never fight the surface for depth.
inline void FlushOntoSurfaces(SpriteBatch& batch, ShaderProgram& program,
                              const glm::mat4& viewProjection, float depthPull) {
  if (batch.empty()) return;
  glEnable(GL_BLEND);
  SetAlphaBlending();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -depthPull);
  batch.Flush(program, viewProjection);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
