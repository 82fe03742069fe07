using System;

namespace ArdynEngine
{
// An input or GUI event held by a native record.
public sealed class Event
{
    IntPtr m_Ptr;
    static Event s_Current;
    static Event s_MasterEvent;

    Event(IntPtr pointer)
    {
        m_Ptr = pointer;
    }

    // The engine makes its one master event the current event.
    static void Internal_MakeMasterEventCurrent()
    {
        if (s_MasterEvent == null)
            s_MasterEvent = new Event(IntPtr.Zero);
        s_Current = s_MasterEvent;
    }
}
}
