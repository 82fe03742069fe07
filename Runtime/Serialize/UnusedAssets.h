#pragma once

// The unused-asset collection run after every non-additive level load: it
// frees the loaded assets that nothing references any more. The collection
// is not built yet, so it frees nothing.
void UnloadUnusedAssets(bool includeMonoReferences);
