#pragma once

// A UI renderer's picture as a person writes it in content, turned into the
// renderer's stored fields.

#include <string>

#include <nlohmann/json.hpp>

// "image": { "rect": [x, y, width, height], "uv": [u0, v0, u1, v1],
//            "color": [r, g, b, a] }
// is one quad from (x, y) to (x + width, y + height) in the renderer's own
// space, with white vertices whose texture coordinates run from (u0, v0) at
// its lower left to (u1, v1) at its upper right ((0, 0) to (1, 1) when left
// out), tinted by "color" (0 to 1 each; white when left out). Sets
// m_Vertices and m_Color in the fields; false with the reason otherwise.
bool AddUIImageFields(const nlohmann::json& image, nlohmann::json& fields, std::string& error);
