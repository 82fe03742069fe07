using System;
using ArdynEngine;

namespace Scenarios
{
    // Prints the 3D collision and trigger messages its game object hears,
    // with what it touched, the contact count and the first contact's normal.
    public class CollisionReporter : MonoBehaviour
    {
        void OnCollisionEnter(Collision collision)
        {
            if (collision == null || collision.contacts == null || collision.contacts.Length == 0)
            {
                Console.WriteLine("collision " + gameObject.name + " enter without a record");
                return;
            }
            ContactPoint first = collision.contacts[0];
            Console.WriteLine("collision " + gameObject.name + " body " + (rigidbody != null) + " other body " +
                              (collision.rigidbody != null));
            Console.WriteLine("collision " + gameObject.name + " enter " + collision.gameObject.name + " contacts " +
                              collision.contacts.Length + " normal " + Math.Round(first.normal.y, 2) + " this " +
                              first.thisCollider.gameObject.name + " frame " + Time.frameCount);
        }

        void OnCollisionExit(Collision collision)
        {
            Console.WriteLine("collision " + gameObject.name + " exit " + collision.gameObject.name + " frame " +
                              Time.frameCount);
        }

        void OnTriggerEnter(Collider other)
        {
            Console.WriteLine("trigger " + gameObject.name + " enter " + other.gameObject.name + " frame " +
                              Time.frameCount);
        }

        void OnTriggerExit(Collider other)
        {
            Console.WriteLine("trigger " + gameObject.name + " exit " + other.gameObject.name + " frame " +
                              Time.frameCount);
        }
    }
}
