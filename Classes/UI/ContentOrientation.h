#pragma once

// The orientation the engine's view draws its content in: 1 portrait, 2
// portrait upside down, 3 landscape left, 4 landscape right. Sensor values
// are turned into this frame.

int GetContentOrientation();
void SetContentOrientation(int orientation);
