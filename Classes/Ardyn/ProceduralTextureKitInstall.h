#pragma once

// Installs the procedural-texture kit stand-in for procedural materials. The
// player makes no generation queue, so nothing links or generates yet.
void InstallProceduralTextureKit();
