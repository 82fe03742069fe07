using System;
using ArdynEngine;

namespace Scenarios
{
    // Casts rays down at the ground once the scene runs: one through the
    // scene, one at the ground's own collider, and one that misses.
    public class RayProbe : MonoBehaviour
    {
        bool done;

        void Update()
        {
            if (done)
                return;
            done = true;
            RaycastHit hit;
            if (Physics.Raycast(new Ray(new Vector3(5, 5, 0), new Vector3(0, -1, 0)), out hit, 100, -5))
                Console.WriteLine("ray scene " + hit.collider.gameObject.name + " distance " +
                                  Math.Round(hit.distance, 2));
            else
                Console.WriteLine("ray scene none");
            GameObject ground = GameObject.Find("Ground");
            Collider collider = ground.GetComponent<Collider>();
            if (collider.Raycast(new Ray(new Vector3(-5, 5, 0), new Vector3(0, -1, 0)), out hit, 100))
                Console.WriteLine("ray collider " + hit.collider.gameObject.name + " distance " +
                                  Math.Round(hit.distance, 2));
            Console.WriteLine("ray miss " + Physics.Raycast(new Vector3(50, 5, 0), new Vector3(0, -1, 0), 100, -5));
            Console.WriteLine("gravity " + Physics.gravity.y);
        }
    }
}
