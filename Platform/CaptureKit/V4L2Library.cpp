#include "Platform/CaptureKit/V4L2Library.h"

#include "Runtime/Core/LibraryFunctions.h"
#include "Runtime/Core/Log.h"

#include <mutex>
#include <string>

namespace CaptureKit
{
const V4L2Library& V4L2()
{
    static V4L2Library library;
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       std::string failure;
                       library.loaded = LoadLibraryFunctions(
                           "libv4l2.so.0", "libv4l2",
                           [](LibraryFunctionBinder& bind)
                           {
                               bind(library.open, "v4l2_open");
                               bind(library.close, "v4l2_close");
                               bind(library.ioctl, "v4l2_ioctl");
                               bind(library.read, "v4l2_read");
                           },
                           failure);
                       if (!library.loaded)
                           ErrorStringMsg("Cameras: %s; no V4L2 camera is listed", failure.c_str());
                   });
    return library;
}
} // namespace CaptureKit
