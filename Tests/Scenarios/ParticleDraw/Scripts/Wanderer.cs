using System;
using ArdynEngine;

namespace Scenarios
{
    // Takes its object far out of the camera's view in frame 3 and back in
    // frame 26.
    public class Wanderer : MonoBehaviour
    {
        Vector3 m_Home;

        void Start()
        {
            m_Home = transform.position;
        }

        void Update()
        {
            if (Time.frameCount == 3)
                transform.position = m_Home + new Vector3(10, 0, 0);
            else if (Time.frameCount == 26)
                transform.position = m_Home;
        }
    }
}
