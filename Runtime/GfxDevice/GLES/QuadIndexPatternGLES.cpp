/*
 * Writes two triangles a quad; the caller provides 6 * quadCount entries, and 16-bit indices reach
 * 16384 quads at most.
 */
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"

void FillQuadIndexPatternGLES(uint16_t* out, int quadCount)
{
    for (int q = 0; q < quadCount; ++q, out += 6)
    {
        const uint16_t v = uint16_t(q * 4);
        out[0] = uint16_t(v + 1);
        out[1] = uint16_t(v + 2);
        out[2] = v;
        out[3] = uint16_t(v + 2);
        out[4] = uint16_t(v + 3);
        out[5] = v;
    }
}
