using ArdynEngine;

namespace Scenarios
{
    // An agent on a platform beside the terrain walks to a point on the far
    // side of the terrain: over the off-mesh link that bridges the gap, then
    // over the hills. It reports crossing the link and, once there, where it
    // stands, which is on the terrain's ground.
    public class NavWalker : MonoBehaviour
    {
        static readonly Vector3 destination = new Vector3(116, 1, 20);
        NavMeshAgent agent;
        int frame;
        bool crossed;
        bool arrived;

        void Start()
        {
            agent = GetComponent<NavMeshAgent>();
            System.Console.WriteLine("nav destination " + (agent.SetDestination(destination) ? "set" : "refused"));
        }

        void Update()
        {
            ++frame;
            if (!crossed && agent.isOnOffMeshLink)
            {
                crossed = true;
                System.Console.WriteLine("nav link crossed at frame " + frame);
            }
            Vector3 left = transform.position - destination;
            if (crossed && !arrived && left.x * left.x + left.z * left.z < 0.01f && agent.remainingDistance < 0.1f)
            {
                arrived = true;
                Vector3 p = transform.position;
                System.Console.WriteLine("nav arrived at frame " + frame + " at " + p.x.ToString("0.000") + " " +
                                         p.y.ToString("0.000") + " " + p.z.ToString("0.000"));
            }
        }
    }
}
