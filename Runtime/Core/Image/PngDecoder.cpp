/*
 * Decodes PNG data through the libpng simplified API, reached by the function table Png().
 * ReadPNGFile loads a file and passes its bytes to DecodePNG, which reads the header, checks the
 * size, and only then allocates and decodes. Each failure path leaves pixels empty.
 */
#include "Runtime/Core/Image/PngDecoder.h"


#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Image/PngLibrary.h"
#include "Runtime/Core/Log.h"

bool DecodePNG(const void* data, size_t size, const std::string& what, bool bottomUp, PngPixels& pixels)
{
    pixels = PngPixels();
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!Png().loaded)
        return false;
    // An empty input skips the library call, so the message stays blank and "no data" is logged.
    if (size == 0 || !Png().image_begin_read_from_memory(&image, data, size))
    {
        ErrorStringMsg("%s: not a readable PNG image (%s)", what.c_str(),
                       image.message[0] != '\0' ? image.message : "no data");
        Png().image_free(&image);
        return false;
    }
    if (image.width > kLargestTextureSide || image.height > kLargestTextureSide)
    {
        ErrorStringMsg("%s: the PNG image declares %ux%u pixels, more than the largest texture (%ux%u); not read",
                       what.c_str(), unsigned(image.width), unsigned(image.height), unsigned(kLargestTextureSide),
                       unsigned(kLargestTextureSide));
        Png().image_free(&image);
        return false;
    }
    // Must be set before the stride and size macros, which compute from it. At the limit the
    // buffer is 10000 x 10000 x 4 = 400,000,000 bytes.
    image.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = png_int_32(PNG_IMAGE_ROW_STRIDE(image));
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    // A negative stride makes libpng store the top row last; the buffer pointer is still its
    // start.
    if (!Png().image_finish_read(&image, nullptr, pixels.rgba.data(), bottomUp ? -stride : stride, nullptr))
    {
        ErrorStringMsg("%s: not a readable PNG image (%s)", what.c_str(), image.message);
        Png().image_free(&image);
        pixels = PngPixels();
        return false;
    }
    pixels.width = int(image.width);
    pixels.height = int(image.height);
    return true;
}

bool ReadPNGFile(const std::string& path, const std::string& what, bool bottomUp, PngPixels& pixels)
{
    std::string contents;
    if (!ReadFileToString(path, contents))
    {
        // DecodePNG is not reached here, so old pixels must be dropped by hand.
        pixels = PngPixels();
        ErrorStringMsg("%s: \"%s\" cannot be read", what.c_str(), path.c_str());
        return false;
    }
    return DecodePNG(contents.data(), contents.size(), what + " \"" + path + "\"", bottomUp, pixels);
}
