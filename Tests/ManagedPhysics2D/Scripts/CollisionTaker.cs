using ArdynEngine;

namespace Physics2DScripts
{
    // A behaviour that takes its game object's 2D collisions, so that the
    // contacts it is in are reported with their points.
    public class CollisionTaker : MonoBehaviour
    {
        void OnCollisionEnter2D(Collision2D collision)
        {
        }
    }
}
