#pragma once

// The engine's table of 16 touch slots between the view's touch handlers
// (any number of event batches per frame) and scripts (which read touches
// once per frame), and the mouse that is emulated from the touches.
// Main thread only.

#include <cstdint>

#include "Platform/Shell/ShellTouch.h"

struct InputEvent;

enum
{
    kTouchSlotCount = 16,
};

enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

// The touch as scripts see it (laid out as the managed Touch value).
struct Touch
{
    int32_t fingerId;
    float position[2];    // screen pixels, origin at the lower left
    float rawPosition[2]; // view points, origin at the top left
    float deltaPosition[2];
    float deltaTime;
    int32_t tapCount;
    int32_t phase;
};
static_assert(sizeof(Touch) == 40, "scripts read the touch as 40 bytes");

// Called by the main view's touch handlers with the touches that changed and
// every touch of the event.
void UpdateTouchTable(const ShellTouchSet& touches, const ShellTouchSet& allTouches);
// Once per frame before the player loop: the phases advance, then the mouse
// is emulated.
void AdvanceTouchPhases();
// Every slot free, the frame counter at 1, the acceleration list empty.
void ResetTouchTable();
// The same at engine shutdown; the device stops reporting its orientation.
void ResetTouchTableAndOrientationEvents();

// Touches visible to scripts this frame.
unsigned GetTouchCount();
// The index-th visible touch in slot order; false when there is none.
bool GetTouch(unsigned index, Touch& touch);
// Touches down (neither ended nor cancelled).
int GetActiveTouchCount();
bool IsMultiTouchEnabled();

// Kind 1: touches are taken and located in the main view; kind 0: touches
// on the view are ignored; any other kind only removes the view.
void SetTouchViewKind(ShellView* view, int kind);
void RemoveTouchView(ShellView* view);
// View points (origin top left) to screen pixels (origin lower left).
ShellPoint ScreenPointFromView(float x, float y, const ShellView* view);

void EmulateMouseFromTouches();
// The mouse moved with its button up, in the main view's points: the input
// manager's mouse position follows it while no touch is down (the touches
// place the mouse otherwise).
void MoveMouseWithoutTouches(float x, float y);
// The mouse wheel turned by amount notches (positive away from the user): the
// turns of one frame are the z of the input manager's mouse delta in the
// next frame, and 0 in the frames without any.
void TurnMouseWheel(float amount);
void MakeMouseEvent(InputEvent& event);
void SendMouseButtonEvent(int button, bool pressed);
void SendEmulatedMouseEvents(const bool held[2]);

// The frame counter (1 after a reset, +1 per AdvanceTouchPhases).
int GetTouchFrameCounter();
