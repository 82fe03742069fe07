using System;
using System.Runtime.InteropServices;

// What the game asks of a recording and sharing service.
public interface IRecordingBackend
{
    bool IsRecording();
    void StartRecording();
    void StopRecording();
    void PlayLastRecording();
    void ShowSharingView();
}

// The service when none is configured: nothing records, nothing opens.
public sealed class NullRecordingBackend : IRecordingBackend
{
    public bool IsRecording() { return false; }
    public void StartRecording() {}
    public void StopRecording() {}
    public void PlayLastRecording() {}
    public void ShowSharingView() {}
}

// The player's own recorder, reached through the symbols the executable
// exports. It answers "available" only when the player was started with a
// recording folder.
public sealed class NativeRecordingBackend : IRecordingBackend
{
    [DllImport("__Internal")] static extern int ArdynRecordingAvailable();
    [DllImport("__Internal")] static extern int ArdynRecordingIsRecording();
    [DllImport("__Internal")] static extern void ArdynRecordingStart();
    [DllImport("__Internal")] static extern void ArdynRecordingStop();
    [DllImport("__Internal")] static extern void ArdynRecordingPlayLast();
    [DllImport("__Internal")] static extern void ArdynRecordingShowSharing();

    // Null when the executable has no recorder or it is switched off.
    public static NativeRecordingBackend TryCreate()
    {
        try
        {
            return ArdynRecordingAvailable() != 0 ? new NativeRecordingBackend() : null;
        }
        catch (EntryPointNotFoundException)
        {
            return null;
        }
        catch (DllNotFoundException)
        {
            return null;
        }
    }

    public bool IsRecording() { return ArdynRecordingIsRecording() != 0; }
    public void StartRecording() { ArdynRecordingStart(); }
    public void StopRecording() { ArdynRecordingStop(); }
    public void PlayLastRecording() { ArdynRecordingPlayLast(); }
    public void ShowSharingView() { ArdynRecordingShowSharing(); }
}

// The game's one way to the recording service. The service is made on first
// use; without one every operation does nothing and nothing is recording.
public static class RecordingService
{
    static IRecordingBackend backend;

    static IRecordingBackend Backend
    {
        get
        {
            if (backend == null)
            {
                IRecordingBackend native = NativeRecordingBackend.TryCreate();
                backend = native != null ? native : new NullRecordingBackend();
            }
            return backend;
        }
    }

    // Replaces the service (null: made afresh on the next use).
    public static void SetBackend(IRecordingBackend replacement) { backend = replacement; }

    public static bool IsRecording() { return Backend.IsRecording(); }
    public static void StartRecording() { Backend.StartRecording(); }
    public static void StopRecording() { Backend.StopRecording(); }
    public static void PlayLastRecording() { Backend.PlayLastRecording(); }
    public static void ShowSharingView() { Backend.ShowSharingView(); }
}
