using ArdynEngine;

// Commits queued text meshes. Nothing queues yet: CommitNow does nothing.
public class lumoUpdateManager : MonoBehaviour
{
    public static void CommitNow()
    {
    }
}
