#pragma once

// Small cached facts about the device: its hardware model and generation,
// the vendor identifier, the system name and version, and the initial
// rendering size the player settings choose. Main thread.

#include <string>

// The machine's model ("x86_64" here, from uname), kept for the process.
const std::string& GetHardwareModel();
// The generation code of a model string (0 for a model of no known family).
int DeviceGenerationFromModel(const std::string& model);
// The generation of this machine's model, computed once; the host's
// start-up installs it as the player's device generation source
// (Runtime/Player/DeviceGeneration.h), which everything else reads.
int ModelDeviceGeneration();
void InstallHostDeviceGeneration();
// A random identifier made once per process, in the form of a UUID.
const std::string& GetVendorIdentifier();
const std::string& GetSystemName();
const std::string& GetSystemVersion();
std::string GetBundlePath();

// Dots per inch for a model at a point scale: 130 for tablets (163 for
// generation 15), 160 otherwise, times the scale.
float ScreenDPIForModel(const std::string& model, int generation, float scale);

// The initial rendering size for the player settings' targetResolution on a
// device of the generation whose main display has the size in pixels.
void TargetResolutionFor(int targetResolution, int generation, int screenWidth, int screenHeight, int& width,
                         int& height);
// The same for this device, its settings and its main display.
void GetTargetResolution(int& width, int& height);
