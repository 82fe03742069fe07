using ArdynEngine;

namespace Scenarios
{
    // Adds components of engine classes that no content and no script type
    // names, by their class names: a fixed joint holds the body where it is
    // (it would fall otherwise), a constant force of no force joins it. A
    // class name that only appears as a text is not asked for.
    public class AddedByName : MonoBehaviour
    {
        int frame;

        void Start()
        {
            // Code the build reads past before it meets the names: a jump
            // table and a two-byte instruction (a comparison).
            bool first = frame == 0;
            switch (frame)
            {
            case 0: first = !first; break;
            case 1: first = true; break;
            case 2: first = false; break;
            case 3: first = !first; break;
            }
            if (first)
                frame = 0;
            Component joint = gameObject.AddComponent("ArdynEngine.FixedJoint");
            Component force = gameObject.AddComponent("ConstantForce");
            string notAdded = "ConfigurableJoint";
            System.Console.WriteLine("added by name: " + (joint != null) + " " + (force != null) + ", not " +
                                     notAdded);
        }

        void LateUpdate()
        {
            if (++frame == 60)
                System.Console.WriteLine("held body at y " + transform.position.y.ToString("0.00"));
        }
    }
}
