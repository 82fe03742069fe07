#include "Platform/CaptureKit/V4L2Library.h"

#include "Runtime/Core/Log.h"

#include <dlfcn.h>
#include <mutex>
#include <type_traits>

namespace CaptureKit
{
const V4L2Library& V4L2()
{
    static V4L2Library library;
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       void* handle = dlopen("libv4l2.so.0", RTLD_NOW | RTLD_LOCAL);
                       if (handle == nullptr)
                       {
                           ErrorStringMsg("Cameras: libv4l2 could not be loaded (%s); no V4L2 camera is listed",
                                          dlerror());
                           return;
                       }
                       bool complete = true;
                       auto bind = [&](auto& function, const char* name)
                       {
                           function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
                           complete = complete && function != nullptr;
                       };
                       bind(library.open, "v4l2_open");
                       bind(library.close, "v4l2_close");
                       bind(library.ioctl, "v4l2_ioctl");
                       bind(library.read, "v4l2_read");
                       if (!complete)
                       {
                           ErrorString("Cameras: the libv4l2 found lacks functions the player calls; no V4L2 camera "
                                       "is listed");
                           dlclose(handle);
                           return;
                       }
                       library.loaded = true;
                   });
    return library;
}
} // namespace CaptureKit
