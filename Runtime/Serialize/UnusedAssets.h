#pragma once

// The unused-asset collection run after every non-additive level load: a
// mark-and-sweep over the object table that deletes every object nothing live
// refers to. Roots are the scene's components, objects whose hide flags hold
// "don't unload" (4) and the global managers; references are followed through
// each class's reference remapping and, with the managed walk, through what
// the scripts' managed objects reach. Scene game objects and transforms are
// never unloaded.
void UnloadUnusedAssets(bool includeMonoReferences);
