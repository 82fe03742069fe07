#!/usr/bin/env python3
"""Destroys the first top-level window shown on the X display, as a desktop
that takes a window away under its program does.

    DestroyWindow.py SECONDS_TO_WAIT SECONDS_SHOWN

Waits up to SECONDS_TO_WAIT for a viewable child of the root window, lets it
show for SECONDS_SHOWN, destroys it and prints its id. Status 1 when no window
showed. Xlib through ctypes, so the scenarios need no compiled helper."""
import ctypes
import ctypes.util
import sys
import time


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2


def shown_window(x, display):
    root = x.XDefaultRootWindow(display)
    root_out, parent_out = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(display, root, ctypes.byref(root_out), ctypes.byref(parent_out), ctypes.byref(children),
                        ctypes.byref(count)):
        return 0
    found = 0
    for i in range(count.value):
        attributes = XWindowAttributes()
        if x.XGetWindowAttributes(display, children[i], ctypes.byref(attributes)) and \
                attributes.map_state == IS_VIEWABLE and attributes.width > 1:
            found = children[i]
            break
    if children:
        x.XFree(children)
    return found


def main(argv):
    wait, shown = float(argv[1]), float(argv[2])
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        sys.stderr.write("DestroyWindow.py: no X display\n")
        return 1
    deadline = time.time() + wait
    window = 0
    while not window and time.time() < deadline:
        window = shown_window(x, display)
        if not window:
            time.sleep(0.1)
    if not window:
        sys.stderr.write("DestroyWindow.py: no window showed within %g s\n" % wait)
        return 1
    time.sleep(shown)
    x.XDestroyWindow(display, window)
    x.XSync(display, 0)
    # One write for the whole line: the player writes to the same output
    # meanwhile, and an unbuffered print writes the line and its end apart.
    sys.stdout.write("destroyed window 0x%x\n" % window)
    sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
