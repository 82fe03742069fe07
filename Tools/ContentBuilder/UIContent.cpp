/*
 * Checks a handwritten image description and turns it into the vertices and tint of one quad.
 * AddUIImageFields runs all its checks before it writes to the fields, so a refused image leaves
 * them unchanged. ReadNumbers does the parsing of the number lists, and Vertex builds each corner.
 */
#include "Tools/ContentBuilder/UIContent.h"

#include <cmath>
#include <cstdint>

using nlohmann::json;

namespace
{
// Needs exactly count finite numbers. On failure, out may already hold some of them.
bool ReadNumbers(const json& value, size_t count, float* out)
{
    if (!value.is_array() || value.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>()))
            return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

json Vertex(float x, float y, float u, float v)
{
    return json{{"position", {x, y, 0}}, {"color", {{"rgba", 0xFFFFFFFFu}}}, {"uv", {u, v}}};
}
} // namespace

bool AddUIImageFields(const json& image, json& fields, std::string& error)
{
    if (!image.is_object())
    {
        error = "an image is an object with a \"rect\"";
        return false;
    }
    for (auto it = image.begin(); it != image.end(); ++it)
    {
        if (it.key() != "rect" && it.key() != "uv" && it.key() != "color")
        {
            error = "unknown entry '" + it.key() + "' of an image";
            return false;
        }
    }
    // Refused rather than overwritten, so that neither source silently wins.
    if (fields.contains("m_Vertices") || fields.contains("m_Color"))
    {
        error = "an image sets m_Vertices and m_Color, which the fields set as well";
        return false;
    }
    float rect[4];
    if (!image.contains("rect") || !ReadNumbers(image["rect"], 4, rect) || !(rect[2] > 0) || !(rect[3] > 0))
    {
        error = "an image's \"rect\" is [x, y, width, height], its width and height above 0";
        return false;
    }
    float uv[4] = {0, 0, 1, 1};
    if (image.contains("uv") && !ReadNumbers(image["uv"], 4, uv))
    {
        error = "an image's \"uv\" is [u0, v0, u1, v1]";
        return false;
    }
    float color[4] = {1, 1, 1, 1};
    // Without an entry the white default stands. The loop checks the range only if the reading
    // succeeded.
    bool colorFits = !image.contains("color") || ReadNumbers(image["color"], 4, color);
    for (int c = 0; c < 4 && colorFits; ++c)
        colorFits = color[c] >= 0 && color[c] <= 1;
    if (!colorFits)
    {
        error = "an image's \"color\" is [r, g, b, a], each from 0 to 1";
        return false;
    }
    const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    // Corners in the order the canvas's quads take them: lower left, upper
    // left, upper right, lower right.
    fields["m_Vertices"] = json::array({Vertex(x, y, uv[0], uv[1]), Vertex(x, y + h, uv[0], uv[3]),
                                        Vertex(x + w, y + h, uv[2], uv[3]), Vertex(x + w, y, uv[2], uv[1])});
    uint32_t rgba = 0;
    // Red goes to the lowest byte and alpha to the highest: [1, 0.5, 0, 1] gives 255, 128, 0 and
    // 255, packed as 0xFF0080FF.
    for (int c = 0; c < 4; ++c)
        rgba |= uint32_t(std::lround(color[c] * 255.0f)) << (8 * c);
    fields["m_Color"] = json{{"rgba", rgba}};
    return true;
}
