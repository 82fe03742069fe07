#pragma once

// What the rendering library rebuilds after the devices have a new GL
// context, where every old GL name is dead: render textures are released
// (the back buffer becomes the active target), every texture is unloaded and
// uploaded again, and every shader is parsed again with its materials
// rebuilding what they cache. The texture class installs it with the devices
// (SetContextResourcesReload) at class initialisation. Last, the callbacks of
// the layers above rendering run, for what they made from GL names and
// cannot upload again (the dynamic fonts' glyph textures).
void ReloadResourcesForNewContext();

typedef void ContextResourcesRebuild();
void AddContextResourcesRebuild(ContextResourcesRebuild* rebuild);
void RemoveContextResourcesRebuild(ContextResourcesRebuild* rebuild);
