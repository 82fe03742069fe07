#pragma once

class Material;

// The material new primitives draw with: made once, on first use, from the
// shader named "Diffuse", and kept. Shaders and materials are not built yet,
// so there is none.
Material* GetDefaultMaterial();
