namespace ArdynEngine
{
// Sends the OnMouse messages of a frame to the objects under the mouse.
class SendMouseEvents
{
    static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
    {
    }
}
}
