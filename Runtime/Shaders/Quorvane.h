#pragma once

// The shader runtime's global tables: the maximum shader LOD, the global
// property sheet and the default texture environments. InitQuorvane runs
// once at graphics start-up (a second call does nothing); CleanupQuorvane at
// engine clean-up also frees the property-name, keyword and tag tables and
// the parser's state.
void InitQuorvane();
void CleanupQuorvane();

namespace Quorvane
{
// The largest int after InitQuorvane.
int GetGlobalMaximumLOD();
void SetGlobalMaximumLOD(int lod);
} // namespace Quorvane
