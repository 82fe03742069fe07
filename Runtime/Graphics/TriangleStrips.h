#pragma once

// Triangle strips at the edges of the engine: a triangle list becomes one
// strip, and strips become triangle lists. Triangle i of a strip is
// (s[i], s[i+1], s[i+2]), its first two indices swapped for odd i; a triangle
// whose indices are not all different is degenerate and gives nothing.

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

// Turns count / 3 triangles into one strip. The output is emptied first and
// on success holds exactly the strip (capacity equal to its length, under the
// temporary label). False, with an empty output, for no triangles or for a
// list in which an edge is shared by three or more triangles.
bool Stripify(const uint32_t* indices, uint32_t count, dynamic_array<uint32_t>& output);

int CountStripTriangles(const uint16_t* strip, int count);
int CountStripTriangles32(const uint32_t* strip, int count);

// Write three indices per non-degenerate triangle; the caller sizes the
// output with the matching count. Each returns the end of what it wrote.
uint16_t* ConvertStripToTriangles(const uint16_t* strip, int count, uint16_t* output);
uint32_t* ConvertStripToTriangles16To32(const uint16_t* strip, int count, uint32_t* output);
uint32_t* ConvertStripToTriangles32(const uint32_t* strip, int count, uint32_t* output);

// Grow the array by the strip's triangles.
void AppendStripAsTriangles(const uint16_t* strip, int count, dynamic_array<uint32_t>& triangles);
void AppendStripAsTriangles32(const uint32_t* strip, int count, dynamic_array<uint32_t>& triangles);
