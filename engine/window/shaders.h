#pragma once

namespace engine::shaders {

// Meshes: the material's colour times its main texture, lit by one directional light plus
// ambient unless uLit is 0.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// Everything built on the CPU each frame (particles, decals, user interface, debug lines):
// vertex colour times texture.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shaders
