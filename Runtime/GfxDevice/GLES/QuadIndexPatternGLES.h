#pragma once

#include <cstdint>

// The index pattern both GLES devices draw quads with: quad i (vertices
// 4i..4i+3) as the triangles (4i+1, 4i+2, 4i) and (4i+2, 4i+3, 4i), six
// indices a quad.
void FillQuadIndexPatternGLES(uint16_t* out, int quadCount);
