using System;
using ArdynEngine;

namespace PhysicsScripts
{
    // Each case works on the scene its native test built (found by name) and
    // checks what scripts see of the 3D ray casts.
    static class RaycastCases
    {
        static Collider Find(string name)
        {
            GameObject gameObject = GameObject.Find(name);
            Check.True(gameObject != null, "a game object named " + name);
            Collider collider = gameObject.GetComponent<Collider>();
            Check.True(collider != null, name + " has a collider");
            return collider;
        }

        // A box "Wall" at (0, 0, 5) and a box "Hidden" at (3, 0, 5) on layer 2.
        public static void SceneRays()
        {
            Collider wall = Find("Wall");
            RaycastHit hit;
            Check.True(Physics.Raycast(new Vector3(0, 0, 0), new Vector3(0, 0, 1), out hit, 100, -1), "straight on");
            Check.True(hit.collider == wall, "the wall is named");
            Check.Near(4.5f, hit.distance, 1e-3f, "distance");
            Check.Near(-1f, hit.normal.z, 1e-3f, "normal");
            // The same collider twice is the same managed object.
            RaycastHit again;
            Physics.Raycast(new Vector3(0, 0, 0), new Vector3(0, 0, 1), out again, 100, -1);
            Check.True(object.ReferenceEquals(hit.collider, again.collider), "one managed collider");

            RaycastHit longer;
            Check.True(Physics.Raycast(new Vector3(0, 0, 0), new Vector3(0, 0, 5), out longer, 100, -1),
                       "an unnormalised direction");
            Check.Near(hit.distance, longer.distance, 1e-5f, "(0, 0, 5) as (0, 0, 1)");

            RaycastHit none;
            Check.True(!Physics.Raycast(new Vector3(0, 0, 0), new Vector3(0, 0, 0), out none, 100, -1),
                        "a zero direction");
            Check.True(none.collider == null, "no collider without a hit");
            Check.True(!(Physics.Raycast(new Vector3(0, 0, 0), new Vector3(0, 0, 1), 4, -1)), "too short");

            // The default mask leaves layer 2 out.
            Check.True(!Physics.Raycast(new Ray(new Vector3(3, 0, 0), new Vector3(0, 0, 1)), 100),
                        "the hidden box with the default layers");
            Check.True(Physics.Raycast(new Vector3(3, 0, 0), new Vector3(0, 0, 1), 100, -1), "with every layer");
        }

        public static void ColliderRays()
        {
            Collider wall = Find("Wall");
            RaycastHit hit;
            Check.True(wall.Raycast(new Ray(new Vector3(0, 0, 0), new Vector3(0, 0, 1)), out hit, float.PositiveInfinity),
                       "to infinity");
            Check.True(hit.collider == wall, "the collider is named");
            Check.Near(4.5f, hit.point.z, 1e-3f, "point");
            Check.True(!wall.Raycast(new Ray(new Vector3(3, 0, 0), new Vector3(0, 0, 1)), out hit, 100),
                        "beside it");
            Bounds bounds = wall.bounds;
            Check.Near(5f, bounds.center.z, 1e-3f, "bounds centre");
            Check.True(wall.attachedRigidbody == null, "a static collider has no body");
        }

        public static void DestroyedColliderRaises()
        {
            Collider wall = Find("Wall");
            DestroyComponent(wall);
            try
            {
                RaycastHit hit;
                wall.Raycast(new Ray(new Vector3(0, 0, 0), new Vector3(0, 0, 1)), out hit, 100);
            }
            catch (NullReferenceException)
            {
                return;
            }
            throw new Exception("no NullReferenceException from a destroyed collider");
        }

        static void DestroyComponent(Component component)
        {
            ArdynEngine.Object.DestroyImmediate(component);
        }

        // The ten rays of the ray-cast benchmark: straight down from 50 over
        // these points; the answer is the number of hits.
        public static readonly float[] RayX = { -48f, -31f, -17f, -6f, 3f, 12f, 21f, 33f, 40f, 47f };
        public static readonly float[] RayZ = { -20f, 14f, -9f, 22f, -3f, 7f, -15f, 18f, -24f, 1f };

        public static int TenRays()
        {
            int hits = 0;
            RaycastHit hit;
            Vector3 down = new Vector3(0, -1, 0);
            for (int i = 0; i < 10; ++i)
                if (Physics.Raycast(new Vector3(RayX[i], 50, RayZ[i]), down, out hit, 500, -1))
                    ++hits;
            return hits;
        }

        public static void GravityReachesTheScene()
        {
            Physics.gravity = new Vector3(1, -2, 3);
            Vector3 read = Physics.gravity;
            Check.Near(-2f, read.y, 0f, "gravity read back");
        }

        // A body on a fixed joint (break force 10) pulled by 20 N for some
        // fixed steps: the joint broke once and went.
        public static void JointBrokeOnce()
        {
            Check.True(JointBreakReceiver.breaks == 1, "one break, not " + JointBreakReceiver.breaks);
            Check.True(JointBreakReceiver.lastForce > 10, "the breaking force " + JointBreakReceiver.lastForce);
        }

        // A character controller "Walker" at (0, 5, 0) walked along +x by
        // root motion into the box "Crate" whose face is at x = 1.5: the
        // script heard of the crate first, with the move's direction and
        // length.
        public static void ControllerHitTheCrate()
        {
            Check.True(ControllerHitReceiver.hits >= 1, "at least one hit, not " + ControllerHitReceiver.hits);
            ControllerColliderHit hit = ControllerHitReceiver.first;
            GameObject walker = GameObject.Find("Walker");
            Check.True(hit.controller != null && hit.controller.gameObject == walker, "the walker's controller");
            Check.True(hit.controller is CharacterController, "a CharacterController");
            Check.True(hit.collider == Find("Crate"), "the crate's collider");
            Check.True(hit.gameObject == GameObject.Find("Crate"), "the crate's game object");
            Check.Near(1.5f, hit.point.x, 0.02f, "point on the face");
            Check.Near(-1f, hit.normal.x, 1e-3f, "normal against the move");
            Check.Near(1f, hit.moveDirection.x, 1e-5f, "move direction");
            Check.Near(0.2f, hit.moveLength, 1e-5f, "move length");
        }
    }
}
