#pragma once

// The device generation code the host computes from the hardware model (0
// for an unknown device). The host installs its source at start-up; until it
// does, the device is unknown.
typedef int (*DeviceGenerationSource)();
void SetDeviceGenerationSource(DeviceGenerationSource source);
int GetDeviceGeneration();
