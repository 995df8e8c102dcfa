/*
 * Holds the GLSL sources of two programs as string constants: one for lit, optionally skinned
 * meshes, and one for coloured, textured quads. Each source is joined at compile time from a
 * version header and a raw string, with the bone limit pasted into the mesh vertex stage. Uniform
 * names here must match the strings the passes set.
 */
#include "engine/window/shaders.h"

namespace engine::shaders {

#define ENGINE_STRINGIFY(x) #x
// The extra step expands the argument before it is quoted; calling ENGINE_STRINGIFY directly would
// give the macro's name instead of 32.
#define ENGINE_TEXT(x) ENGINE_STRINGIFY(x)
#define ENGINE_SKIN_BONES_TEXT ENGINE_TEXT(ENGINE_MAX_SKIN_BONES)

// The same shaders for desktop GLSL 3.30 and for GLSL ES 3.00 (WebGL 2), which asks for the
// precision of floats and ints to be named.
#if defined(__EMSCRIPTEN__)
#define ENGINE_GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;"
#else
// GLSL wants the version directive first. It needs no newline of its own, because each raw string
// begins with one.
#define ENGINE_GLSL_VERSION "#version 330 core"
#endif

// The string is interrupted to size the array, giving uBones[32]. The bone index arrives as a
// float, and adding 0.5 before truncating rounds it, so 2.999 still selects bone 3. Skinned
// normals take their matrix from the bone, so uModel and uNormalMatrix go unread there.
const char* const kMeshVertex = ENGINE_GLSL_VERSION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aBone;
layout(location = 4) in vec4 aTint;  // a merged mesh's part colours; white elsewhere
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy scale, zw offset
// A skinned mesh: each vertex is moved to the world by its bone's matrix instead of uModel.
uniform int uSkinned;
uniform mat4 uBones[)" ENGINE_SKIN_BONES_TEXT R"(];
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
void main() {
  vec4 world;
  if (uSkinned != 0) {
    mat4 skin = uBones[int(aBone + 0.5)];
    world = skin * vec4(aPosition, 1.0);
    vNormal = transpose(inverse(mat3(skin))) * aNormal;
  } else {
    world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
  }
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vTint = aTint;
  gl_Position = uViewProjection * world;
}
)";

// InsideWindow limits an axis only where its scale is below 1, leaving tiled textures to repeat.
// With scale 0.25, offset 0.5 and a 256-texel texture seen close up, the margin is half a texel,
// about 0.002, and u stays within 0.502 to 0.748. Far away the margin can outgrow the cell and put
// low above high; the min and max keep the clamp's bounds in order.
const char* const kMeshFragment = ENGINE_GLSL_VERSION R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;  // the material's glow, added after lighting
uniform vec3 uToLight;  // unit vector towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform vec4 uUvTransform;  // as the vertex stage has it: the part of the texture shown
out vec4 fragColor;
// A material showing one cell of an atlas samples inside that cell only: near its edge the
// filter (and a far mipmap) would blend in the neighbouring cell, a line where two faces meet.
vec2 InsideWindow(vec2 uv) {
  vec2 footprint = max(abs(dFdx(uv)), abs(dFdy(uv)));
  vec2 margin = max(footprint, 0.5 / vec2(textureSize(uTexture, 0)));
  vec2 low = uUvTransform.zw + margin;
  vec2 high = uUvTransform.zw + uUvTransform.xy - margin;
  vec2 inside = clamp(uv, min(low, high), max(low, high));
  return mix(uv, inside, vec2(lessThan(abs(uUvTransform.xy), vec2(1.0))));
}
void main() {
  vec4 base = texture(uTexture, InsideWindow(vUv)) * vTint * uColor;
  float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
  fragColor = vec4(mix(base.rgb, lit, uLit) + uEmission, base.a);
}
)";

// There is no model matrix: positions must already be in the space uViewProjection expects.
const char* const kSpriteVertex = ENGINE_GLSL_VERSION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The product's alpha feeds whichever blend function the caller has set.
const char* const kSpriteFragment = ENGINE_GLSL_VERSION R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::shaders
