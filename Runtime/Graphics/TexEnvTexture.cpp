/*
 * Answers the default-texture query with ID 0, whatever the dimension code.
 */
#include "Runtime/Graphics/TexEnvTexture.h"

TextureID GetDefaultTextureID(int)
{
    return 0;
}
