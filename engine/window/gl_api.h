#pragma once

// The OpenGL entry points of the renderer: desktop OpenGL 3.3 core through epoxy, or OpenGL ES
// 3.0 (WebGL 2) in the browser build. The renderer keeps to what both have.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
