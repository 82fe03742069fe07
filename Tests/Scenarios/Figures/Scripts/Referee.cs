using System;
using ArdynEngine;

namespace Scenarios
{
    // After the 600th frame, prints a checksum of the exact bits of every
    // body's position (the two figures' parts and the ball), so two runs can
    // be compared bit for bit.
    public class Referee : MonoBehaviour
    {
        const int kFrames = 600;
        static readonly string[] kBodies = {
            "Left/Torso", "Left/Head", "Left/ThighL", "Left/ThighR", "Left/ShinL", "Left/ShinR",
            "Right/Torso", "Right/Head", "Right/ThighL", "Right/ThighR", "Right/ShinL", "Right/ShinR", "Ball" };
        int m_Frames;

        void Start()
        {
            Console.WriteLine("referee view " + Screen.width + "x" + Screen.height);
        }

        void Update()
        {
            if (++m_Frames != kFrames)
                return;
            ulong hash = 14695981039346656037UL;
            foreach (string path in kBodies)
            {
                string[] names = path.Split('/');
                Transform body = GameObject.Find(names[0]).transform;
                if (names.Length > 1)
                    body = body.Find(names[1]);
                Vector3 position = body.position;
                hash = Mix(hash, position.x);
                hash = Mix(hash, position.y);
            }
            Vector3 ball = GameObject.Find("Ball").transform.position;
            Console.WriteLine("referee ball " + ball.x.ToString("R") + " " + ball.y.ToString("R"));
            Console.WriteLine("referee checksum " + hash.ToString("x16") + " after " + m_Frames + " frames");
        }

        // FNV-1a over the value's four bytes.
        static ulong Mix(ulong hash, float value)
        {
            foreach (byte b in BitConverter.GetBytes(value))
            {
                hash ^= b;
                hash *= 1099511628211UL;
            }
            return hash;
        }
    }
}
