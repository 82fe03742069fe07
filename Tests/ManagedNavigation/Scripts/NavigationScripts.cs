using System;
using ArdynEngine;

namespace NavigationScripts
{
    // Gives its game object an agent and sends it to the target, then
    // measures the walk frame by frame. The native test sets the statics
    // before the first frame and reads them after the last.
    public class Walker : MonoBehaviour
    {
        public static float TargetX, TargetY, TargetZ;
        public static float Speed;
        public static bool Accepted;
        public static float Travelled;
        public static float Elapsed;
        public static float ArrivedAfter;
        public static float LargestOffsetZ;
        public static bool Crossed;

        NavMeshAgent agent;
        Vector3 start;
        Vector3 last;

        public static void Reset()
        {
            Accepted = Crossed = false;
            Travelled = Elapsed = LargestOffsetZ = 0;
            ArrivedAfter = -1;
        }

        void Start()
        {
            agent = gameObject.AddComponent<NavMeshAgent>();
            agent.speed = Speed;
            Accepted = agent.SetDestination(new Vector3(TargetX, TargetY, TargetZ));
            start = last = transform.position;
        }

        void Update()
        {
            Vector3 p = transform.position;
            float dx = p.x - last.x, dz = p.z - last.z;
            Travelled += (float)Math.Sqrt(dx * dx + dz * dz);
            last = p;
            Elapsed += Time.deltaTime;
            LargestOffsetZ = Math.Max(LargestOffsetZ, Math.Abs(p.z - start.z));
            if (agent.isOnOffMeshLink)
                Crossed = true;
            float tx = TargetX - p.x, tz = TargetZ - p.z;
            if (ArrivedAfter < 0 && tx * tx + tz * tz < 0.01f)
                ArrivedAfter = Elapsed;
        }
    }

    // A carving obstacle that moves into place (scaled to a long box) on the
    // given frame.
    public class Carver : MonoBehaviour
    {
        public static int MoveOnFrame;
        public static float X, Z, LengthZ;
        int frames;

        void Start()
        {
            NavMeshObstacle obstacle = gameObject.AddComponent<NavMeshObstacle>();
            obstacle.carving = true;
            Check.True(obstacle.carving, "the obstacle carves");
        }

        void Update()
        {
            if (++frames != MoveOnFrame)
                return;
            transform.position = new Vector3(X, 0, Z);
            transform.localScale = new Vector3(2, 1, LengthZ);
        }
    }

    // A run-time link between two points it makes itself.
    public class Linker : MonoBehaviour
    {
        public static float StartX, EndX, Z;

        void Start()
        {
            OffMeshLink link = gameObject.AddComponent<OffMeshLink>();
            GameObject from = new GameObject("LinkStart");
            from.transform.position = new Vector3(StartX, 0, Z);
            GameObject to = new GameObject("LinkEnd");
            to.transform.position = new Vector3(EndX, 0, Z);
            link.startTransform = from.transform;
            link.endTransform = to.transform;
            Check.True(link.endTransform == to.transform, "the link ends where it was told");
        }
    }
}
