#pragma once

// Game controllers in the engine's input state: each frame every connected
// controller's axes and buttons become the joystick axes and keys of
// joystick number index + 1; the pause button shows as button 0 held for one
// frame. Main thread.

#include <string>
#include <vector>

// Once at process entry: starts the controller support when the platform has
// it; later calls do nothing. On a machine whose device folder holds no
// input device yet, the support starts at the first frame that finds one.
void LoadGameControllerFramework(const std::string& deviceFolder = "/dev");
void UnloadGameControllerFramework();
// Once per frame, at the end of the touch-phase step.
void UpdateGameControllers();
// Sets "joystick n button b" and "joystick button b".
void SetJoystickButton(int joystick, int button, bool pressed);
// The pause handler of the controller at the index: toggles its pause flag
// (indices 0 to 3; others have none).
void OnControllerPaused(int index);
// The names of the connected controllers, in joystick order.
std::vector<std::string> GetJoystickNames();
