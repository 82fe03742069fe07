#pragma once

// Input read from a text file so that a headless session can be replayed:
// one event per line, "frame kind arguments...", where frame is the number of
// display-link ticks that have run before the event arrives (0: before the
// first tick). Blank lines and text after '#' are ignored.
//
//   down <finger> <x> <y>    a finger goes down at (x, y) in view points,
//   move <finger> <x> <y>    origin at the top left
//   up <finger> <x> <y>
//   cancel <finger>
//   mousemove <x> <y>        the mouse moves with its button up (down, it
//                            is finger 0 of a touch)
//   wheel <amount>           the mouse wheel turns by amount notches
//                            (positive: away from the user)
//   resign | activate        the application loses or regains focus
//   background | foreground
//   memorywarning
//   quit                     as closing the window
//   accel <x> <y> <z>        an accelerometer sample, in g
//   text <characters...>     typed into the on-screen keyboard (the rest of
//                            the line after one space, up to a '#')
//   key <name>               return, shiftreturn, escape or backspace
//                            on the on-screen keyboard
//   keydown <code>           a key of the keyboard goes down or up, by the
//   keyup <code>             engine's key code (up arrow 273, down 274,
//                            right 275, left 276, letters as their lower-case
//                            character code)
//
// Events of one frame keep the order of their lines.

#include <cstdint>
#include <string>
#include <vector>

struct ScriptedEvent
{
    enum Kind
    {
        kTouchDown,
        kTouchMove,
        kTouchUp,
        kTouchCancel,
        kMouseMove,
        kWheel,
        kResign,
        kActivate,
        kBackground,
        kForeground,
        kMemoryWarning,
        kQuit,
        kAcceleration,
        kText,
        kKey,
        kKeyDown,
        kKeyUp,
    };
    // The highest key code a keydown or keyup line takes.
    static constexpr int kLastKeyCode = 569;

    uint64_t frame = 0;
    Kind kind = kQuit;
    int finger = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int keyCode = 0;
    // The typed text, or the key's name.
    std::string text;
    // Where it came from, for messages.
    int line = 0;
};

class ScriptedInput
{
public:
    // Lines that are not events are logged with their line number and
    // skipped; the rest are kept. False only when the file cannot be read.
    bool LoadFile(const std::string& path);
    void LoadText(const std::string& text, const std::string& sourceName = "scripted input");

    // The events due before tick number frame that have not been taken yet,
    // in order.
    std::vector<ScriptedEvent> TakeEventsUpTo(uint64_t frame);
    bool IsEmpty() const { return m_Next >= m_Events.size(); }
    size_t GetEventCount() const { return m_Events.size(); }

private:
    std::vector<ScriptedEvent> m_Events;
    size_t m_Next = 0;
};
