using System;
using ArdynEngine;

namespace Scenarios
{
    // Takes the root motion over and does not move: the object stays.
    public class MoveTaker : MonoBehaviour
    {
        public string kind;
        int moves;
        int frames;

        void OnAnimatorMove()
        {
            ++moves;
        }

        void LateUpdate()
        {
            if (++frames == 90)
                Console.WriteLine("taker moves " + moves + " x " + transform.position.x + " y " + transform.position.y);
        }
    }
}
