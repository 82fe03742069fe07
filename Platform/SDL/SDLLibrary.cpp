// SDL2 with its window-system, sound-server and input libraries (some
// thirty in all) is loaded at its first call instead of at the start of
// every program that links the shell or the audio kit: headless runs and
// most test programs never call it. The engine calls SDL by its own names;
// the definitions below forward each call to the library. Without the
// library each call fails as SDL itself fails (a null window, a negative
// status, no events) and SDL_GetError names why, so the callers report it
// as they report any failure of SDL's.

#include "Runtime/Core/LibraryFunctions.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <mutex>
#include <string>

// Each function the engine calls: its result type, name, parameters, the
// arguments passed on and what it gives when the library is missing.
#define ARDYN_SDL_FUNCTIONS(F, V)                                                                                   \
    F(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)                       \
    V(SDL_QuitSubSystem, (Uint32 flags), (flags))                                                                   \
    F(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)                                                          \
    F(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)                                                              \
    F(Uint64, SDL_GetTicks64, (void), (), 0)                                                                        \
    V(SDL_Delay, (Uint32 ms), (ms))                                                                                 \
    F(int, SDL_PushEvent, (SDL_Event * event), (event), -1)                                                         \
    F(int, SDL_PollEvent, (SDL_Event * event), (event), 0)                                                          \
    F(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)                             \
    V(SDL_PumpEvents, (void), ())                                                                                   \
    V(SDL_StartTextInput, (void), ())                                                                               \
    V(SDL_StopTextInput, (void), ())                                                                                \
    V(SDL_EnableScreenSaver, (void), ())                                                                            \
    V(SDL_DisableScreenSaver, (void), ())                                                                           \
    F(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),                 \
      (title, x, y, w, h, flags), nullptr)                                                                          \
    V(SDL_DestroyWindow, (SDL_Window * window), (window))                                                           \
    V(SDL_ShowWindow, (SDL_Window * window), (window))                                                              \
    V(SDL_RaiseWindow, (SDL_Window * window), (window))                                                             \
    V(SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))                                       \
    V(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))                                     \
    V(SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))                                \
    F(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)                                    \
    F(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)                                                  \
    F(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo * info), (window, info), SDL_FALSE)        \
    F(int, SDL_GetNumAudioDevices, (int iscapture), (iscapture), -1)                                                \
    F(const char*, SDL_GetAudioDeviceName, (int index, int iscapture), (index, iscapture), nullptr)                 \
    F(int, SDL_GetAudioDeviceSpec, (int index, int iscapture, SDL_AudioSpec* spec), (index, iscapture, spec), -1)   \
    F(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)                                                  \
    F(SDL_AudioDeviceID, SDL_OpenAudioDevice,                                                                       \
      (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,                    \
       int allowed_changes),                                                                                        \
      (device, iscapture, desired, obtained, allowed_changes), 0)                                                   \
    V(SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))                                 \
    V(SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))                                                         \
    F(int, SDL_NumSensors, (void), (), 0)                                                                           \
    F(SDL_SensorType, SDL_SensorGetDeviceType, (int device_index), (device_index), SDL_SENSOR_INVALID)              \
    F(SDL_Sensor*, SDL_SensorOpen, (int device_index), (device_index), nullptr)                                     \
    F(int, SDL_SensorGetData, (SDL_Sensor * sensor, float* data, int num_values), (sensor, data, num_values), -1)   \
    V(SDL_SensorUpdate, (void), ())                                                                                 \
    V(SDL_SensorClose, (SDL_Sensor * sensor), (sensor))                                                             \
    F(int, SDL_NumJoysticks, (void), (), 0)                                                                         \
    F(SDL_JoystickID, SDL_JoystickGetDeviceInstanceID, (int device_index), (device_index), -1)                      \
    F(SDL_Joystick*, SDL_JoystickOpen, (int device_index), (device_index), nullptr)                                 \
    F(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)                            \
    V(SDL_JoystickClose, (SDL_Joystick * joystick), (joystick))                                                     \
    F(int, SDL_JoystickAttachVirtualEx, (const SDL_VirtualJoystickDesc* desc), (desc), -1)                          \
    F(int, SDL_JoystickDetachVirtual, (int device_index), (device_index), -1)                                       \
    F(int, SDL_JoystickSetVirtualButton, (SDL_Joystick * joystick, int button, Uint8 value),                        \
      (joystick, button, value), -1)                                                                                \
    F(int, SDL_JoystickSetVirtualAxis, (SDL_Joystick * joystick, int axis, Sint16 value), (joystick, axis, value),  \
      -1)                                                                                                           \
    F(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index), SDL_FALSE)                            \
    F(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index), nullptr)                 \
    V(SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller))                             \
    V(SDL_GameControllerUpdate, (void), ())                                                                         \
    F(const char*, SDL_GameControllerName, (SDL_GameController * gamecontroller), (gamecontroller), nullptr)        \
    F(SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController * gamecontroller), (gamecontroller), SDL_FALSE)  \
    F(SDL_bool, SDL_GameControllerHasAxis, (SDL_GameController * gamecontroller, SDL_GameControllerAxis axis),      \
      (gamecontroller, axis), SDL_FALSE)                                                                            \
    F(Sint16, SDL_GameControllerGetAxis, (SDL_GameController * gamecontroller, SDL_GameControllerAxis axis),        \
      (gamecontroller, axis), 0)                                                                                    \
    F(Uint8, SDL_GameControllerGetButton, (SDL_GameController * gamecontroller, SDL_GameControllerButton button),   \
      (gamecontroller, button), 0)

namespace
{
// Makes one member from an F entry of the list: F(int, SDL_PollEvent, (SDL_Event * event),
// (event), 0) becomes int(SDLCALL* SDL_PollEvent)(SDL_Event * event) = nullptr. The parameters
// come with their own parentheses, so the commas inside them do not split the macro's arguments.
// The last two arguments are not used here, but must be accepted because the list hands five to F.
#define ARDYN_SDL_POINTER(result, name, parameters, arguments, missing) result(SDLCALL* name) parameters = nullptr;
// The same for a V entry, which carries neither a result type nor a value for a missing library,
// hence three arguments.
#define ARDYN_SDL_VOID_POINTER(name, parameters, arguments) void(SDLCALL* name) parameters = nullptr;

// The pointers the forwarders call through. Its members bear the same names as the global
// functions defined below, so library.SDL_Delay is the loaded function, while a plain SDL_Delay is
// the forwarder.
struct SDLLibrary
{
    // Written once, from the loader's result. The forwarders test this and not their own pointer,
    // so when loading fails none of them calls into the library, even if some pointers were
    // already bound.
    bool loaded = false;
    // Why the library is missing, for SDL_GetError.
    std::string failure;
    // Declared apart from the list because its answer without the library is the text in failure,
    // where the list's entries give a constant.
    const char* (SDLCALL* SDL_GetError)(void) = nullptr;
    // One pointer for every entry. The same list also makes the bindings and the forwarders, so a
    // function added to it gets all three and they cannot fall out of step.
    ARDYN_SDL_FUNCTIONS(ARDYN_SDL_POINTER, ARDYN_SDL_VOID_POINTER)
};

// Gives the one instance, loading on the first call from any forwarder. The result may be an
// instance whose loading failed, so callers test loaded before they use a pointer. It is const to
// them: after the load nothing changes it, and threads can read it without a lock.
const SDLLibrary& Library()
{
    // Local to the function, so it is constructed on first use and a call from another file's
    // static initialiser finds it ready. Having static storage, it is also reachable from the
    // lambdas below without a capture.
    static SDLLibrary library;
    // Constructing the instance only sets null pointers; this flag is what guards the loading
    // itself.
    static std::once_flag once;
    // Threads that arrive during the first load wait here until it ends, and then see its results.
    // A load that fails but returns normally still uses up the flag: it is not tried again, and
    // later calls get the same failure text. Only an exception leaving the lambda would leave the
    // flag open for another try.
    std::call_once(once,
                   []
                   {
                       // Never closed, also when it lacks a function: SDL's threads
                       // and exit handlers outlive any caller.
                       library.loaded = LoadLibraryFunctions(
                           "libSDL2-2.0.so.0", "SDL2",
                           [](LibraryFunctionBinder& bind)
                           {
                               bind(library.SDL_GetError, "SDL_GetError");
// #name turns the entry's name into the string to look up, so SDL_PollEvent gives
// bind(library.SDL_PollEvent, "SDL_PollEvent"). A misspelt name in the list is therefore misspelt
// in the lookup too.
#define ARDYN_SDL_BIND(result, name, parameters, arguments, missing) bind(library.name, #name);
#define ARDYN_SDL_VOID_BIND(name, parameters, arguments) bind(library.name, #name);
                               // Expands to a run of statements that carry their own semicolons,
                               // so none follows here.
                               ARDYN_SDL_FUNCTIONS(ARDYN_SDL_BIND, ARDYN_SDL_VOID_BIND)
                           },
                           library.failure, true);
                   });
    return library;
}
} // namespace

// C linkage gives these definitions the plain symbol names that callers compiled against SDL's
// headers refer to. Their types must agree with the headers' declarations, or the compiler rejects
// them as conflicting.
extern "C"
{
// Can itself be the first SDL call, and then loads the library like the others. Without the
// library the pointer returned is into the static instance's string, which stays unchanged after
// the load, so it remains valid for later use.
const char* SDLCALL SDL_GetError(void)
{
    const SDLLibrary& library = Library();
    // The member, not this function: without the library. prefix the call would recurse.
    return library.loaded ? library.SDL_GetError() : library.failure.c_str();
}

// Defines the global function for an F entry. The arguments bring their own parentheses, so
// library.name arguments reads as an ordinary call, library.SDL_PollEvent (event). Without the
// library the entry's last value is returned at once: SDL_NumJoysticks gives 0, so a loop over the
// devices makes no turn, and SDL_WaitEventTimeout gives 0 without waiting out its timeout.
#define ARDYN_SDL_FORWARD(result, name, parameters, arguments, missing)                                             \
    result SDLCALL name parameters                                                                                  \
    {                                                                                                               \
        const SDLLibrary& library = Library();                                                                      \
        return library.loaded ? library.name arguments : missing;                                                   \
    }
// Without the library a V entry does nothing at all. SDL_GetWindowSize then leaves *w and *h as
// they were, so a caller that reads them needs to have set them first, and SDL_Delay returns
// immediately.
#define ARDYN_SDL_VOID_FORWARD(name, parameters, arguments)                                                         \
    void SDLCALL name parameters                                                                                    \
    {                                                                                                               \
        const SDLLibrary& library = Library();                                                                      \
        if (library.loaded)                                                                                         \
            library.name arguments;                                                                                 \
    }
// Expands to the function definitions themselves. Functions with a variable argument list do not
// fit this scheme, since their arguments cannot be passed on by name.
ARDYN_SDL_FUNCTIONS(ARDYN_SDL_FORWARD, ARDYN_SDL_VOID_FORWARD)
}
