#pragma once

// libv4l2 (with its format converters) opens V4L2 cameras. It is loaded when
// the machine has a video device to look at instead of at every start of
// the player.

#include <cstddef>
#include <sys/types.h>

namespace CaptureKit
{
struct V4L2Library
{
    // False when the library could not be loaded or lacks a function the kit
    // calls (logged once): no V4L2 camera is listed then.
    bool loaded = false;
    int (*open)(const char*, int, ...);
    int (*close)(int);
    int (*ioctl)(int, unsigned long int, ...);
    ssize_t (*read)(int, void*, size_t);
};

// Loads the library at the first call (from any thread) and answers the same
// table afterwards.
const V4L2Library& V4L2();
} // namespace CaptureKit
