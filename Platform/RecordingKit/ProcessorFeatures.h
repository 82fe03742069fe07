#pragma once

// Whether this processor runs AVX2, which the recorder's pixel loops use
// where it does (the players' machines, and llvmpipe's); asked once.
bool HasAVX2();
