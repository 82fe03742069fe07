using System.Collections;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// Defers the rebuilding of text meshes: a changed text mesh queues itself
// once, and the manager commits every queued one together in the late update
// of the frame, before each kit camera culls, and when asked to.
public class lumoUpdateManager : MonoBehaviour
{
    public const string ObjectName = "lumoUpdateManager!";

    List<lumoTextMesh> commitQueue = new List<lumoTextMesh>(64);

    static lumoUpdateManager instance;

    public static lumoUpdateManager Instance
    {
        get
        {
            if (instance == null)
            {
                instance = Object.FindObjectOfType(typeof(lumoUpdateManager)) as lumoUpdateManager;
                if (instance == null)
                {
                    GameObject holder = new GameObject(ObjectName);
                    holder.hideFlags = 3;
                    instance = holder.AddComponent<lumoUpdateManager>();
                    Object.DontDestroyOnLoad(holder);
                }
            }
            return instance;
        }
    }

    public int QueuedCount { get { return commitQueue.Count; } }

    public static void QueueCommit(lumoTextMesh textMesh)
    {
        Instance.commitQueue.Add(textMesh);
    }

    public static void CommitNow()
    {
        Instance.CommitQueuedInternal();
    }

    void OnEnable()
    {
        StartCoroutine(CommitCoroutine());
    }

    void LateUpdate()
    {
        CommitQueuedInternal();
    }

    IEnumerator CommitCoroutine()
    {
        CommitQueuedInternal();
        yield break;
    }

    // Commits what was queued when the call began. No update is lost: a
    // text mesh that could not commit (it has no font yet) stays queued, and
    // entries appended while committing wait for the next commit.
    void CommitQueuedInternal()
    {
        int count = commitQueue.Count;
        for (int i = 0; i < count; ++i)
        {
            lumoTextMesh textMesh = commitQueue[i];
            if (textMesh != null)
                textMesh.CommitInternal();
        }
        int kept = 0;
        for (int i = 0; i < commitQueue.Count; ++i)
        {
            lumoTextMesh textMesh = commitQueue[i];
            bool waits = textMesh != null && (i >= count || textMesh.updateFlags != 0);
            for (int k = 0; waits && k < kept; ++k)
                waits = !ReferenceEquals(commitQueue[k], textMesh);
            if (waits)
                commitQueue[kept++] = textMesh;
        }
        commitQueue.RemoveRange(kept, commitQueue.Count - kept);
    }
}
