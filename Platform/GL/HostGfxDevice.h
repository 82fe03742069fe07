#pragma once

class GLContextEGL;
class GfxDevice;

// Makes the context the one the graphics device draws through: the host's
// device creation, presentation and memory figure go to the engine's
// graphics services. The context must outlive the device.
void InstallGLHost(GLContextEGL& context);

// Called by a context as it goes: a host installed with it creates no device
// from then on, instead of reaching into the dead context.
void ForgetGLHostContext(const GLContextEGL& context);

// Makes the context current, registers its screen framebuffer and builds
// the device of the API the context was asked for (3: ES 3.0, 2: ES 2.0);
// null for any other API.
GfxDevice* CreateHostGfxDevice();

// A headless context for the player: OpenGL ES 3.0, else 2.0.
bool CreateHeadlessHostContext(GLContextEGL& context, int width, int height);

// Physical memory of the machine in MB; 0 when unknown.
int GetPhysicalMemoryMB();
