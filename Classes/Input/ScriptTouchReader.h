#pragma once

// Makes the host's touch table the one the engine's input calls read
// (Input.touchCount and Input.GetTouch of scripts).
void InstallScriptTouchReader();
