// The GL ES 3.0 API as the back-end uses it (the same header serves WebGL 2 under Emscripten).
#pragma once
#include <GLES3/gl3.h>
