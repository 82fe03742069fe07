#include "Classes/Input/ScriptTouchReader.h"

#include <cstring>

#include "Classes/Input/TouchTable.h"
#include "Runtime/Player/ScriptTouchInput.h"

namespace
{
static_assert(sizeof(Touch) == sizeof(ScriptTouch), "the host's touch is the script-visible touch");

// The engine counts the slots that answer; the table's visible touches come
// in slot order, so the first slots answer with them.
bool ReadSlot(int slot, ScriptTouch& out)
{
    Touch touch;
    if (slot < 0 || !GetTouch(unsigned(slot), touch))
        return false;
    std::memcpy(&out, &touch, sizeof(out));
    return true;
}

const TouchTableReader kReader = {ReadSlot, IsMultiTouchEnabled};
} // namespace

void InstallScriptTouchReader()
{
    SetTouchTableReader(&kReader);
}
