/*
 * Binds the four libv4l2 calls used for cameras into one shared table; callers check its loaded
 * flag before they use the function pointers.
 */
#include "Platform/CaptureKit/V4L2Library.h"

#include "Runtime/Core/LibraryFunctions.h"


namespace CaptureKit
{
const V4L2Library& V4L2()
{
    return LoadLibraryOnce<V4L2Library>(
        "libv4l2.so.0", "libv4l2",
        [](LibraryFunctionBinder& bind, V4L2Library& library)
        {
            bind(library.open, "v4l2_open");
            bind(library.close, "v4l2_close");
            bind(library.ioctl, "v4l2_ioctl");
            bind(library.read, "v4l2_read");
        },
        "Cameras", "no V4L2 camera is listed");
}
} // namespace CaptureKit
