using System;
using ArdynEngine;

namespace Scenarios
{
    // Prints the 2D collision messages its game object hears, with what it
    // touched and the number of contact points.
    public class CollisionReporter : MonoBehaviour
    {
        void OnCollisionEnter2D(Collision2D collision)
        {
            if (collision == null)
            {
                Console.WriteLine("collision " + gameObject.name + " enter without a record");
                return;
            }
            Console.WriteLine("collision " + gameObject.name + " enter " + collision.collider.gameObject.name +
                              " contacts " + collision.contacts.Length + " frame " + Time.frameCount);
        }

        void OnCollisionExit2D(Collision2D collision)
        {
            Console.WriteLine("collision " + gameObject.name + " exit " + collision.collider.gameObject.name +
                              " frame " + Time.frameCount);
        }
    }
}
