#pragma once

namespace engine::shaders {

// The bones one skinned mesh draw can move (the size of the mesh shader's bone array).
#define ENGINE_MAX_SKIN_BONES 32
inline constexpr int kMaxSkinBones = ENGINE_MAX_SKIN_BONES;

// Meshes: the material's colour times its main texture, lit by one directional light plus
// ambient unless uLit is 0. Rigid meshes are placed by uModel; skinned ones (uSkinned 1) move
// each vertex by uBones[its bone].
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// Everything built on the CPU each frame (particles, decals, user interface, debug lines):
// vertex colour times texture.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shaders
