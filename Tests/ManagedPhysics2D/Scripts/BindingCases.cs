using System;
using ArdynEngine;

namespace Physics2DScripts
{
    // Each case works on the scene its native test built (found by name) and
    // checks what scripts see; the native test checks the engine side.
    static class BindingCases
    {
        static T Find<T>(string name) where T : Component
        {
            GameObject gameObject = GameObject.Find(name);
            Check.True(gameObject != null, "a game object named " + name);
            T component = gameObject.GetComponent<T>();
            Check.True(component != null, name + " has a " + typeof(T).Name);
            return component;
        }

        static JointMotor2D Motor(float speed, float torque)
        {
            JointMotor2D motor = new JointMotor2D();
            motor.motorSpeed = speed;
            motor.maxMotorTorque = torque;
            return motor;
        }

        static JointAngleLimits2D Limits(float lower, float upper)
        {
            JointAngleLimits2D limits = new JointAngleLimits2D();
            limits.lowerAngle = lower;
            limits.upperAngle = upper;
            return limits;
        }

        public static void MotorBeyondItsRangeIsClampedAndSwitchedOn()
        {
            HingeJoint2D hinge = Find<HingeJoint2D>("Arm");
            hinge.useMotor = false;
            hinge.motor = Motor(2000000f, -5f);
            Check.Bits(1000000f, hinge.motor.motorSpeed, "speed read back");
            Check.Bits(0f, hinge.motor.maxMotorTorque, "torque read back");
        }

        // A copy keeps what was written to it until it is assigned.
        public static void MotorCopiesChangeNothingUntilAssigned()
        {
            HingeJoint2D hinge = Find<HingeJoint2D>("Arm");
            hinge.useMotor = false;
            JointMotor2D copy = hinge.motor;
            copy.motorSpeed = 2000000f;
            copy.maxMotorTorque = -1f;
            Check.Bits(2000000f, copy.motorSpeed, "the copy");
            Check.Bits(1000000f, hinge.motor.motorSpeed, "the joint before the assignment");
            hinge.motor = copy;
            Check.Bits(1000000f, hinge.motor.motorSpeed, "speed after the assignment");
            Check.Bits(0f, hinge.motor.maxMotorTorque, "torque after the assignment");
        }

        public static void MotorOfNinetyDegreesPerSecond()
        {
            Find<HingeJoint2D>("Arm").motor = Motor(90f, 25f);
        }

        public static void LimitsBeyondTheRange()
        {
            HingeJoint2D hinge = Find<HingeJoint2D>("Arm");
            hinge.limits = Limits(-2000000f, 30f);
            Check.Bits(-1000000f, hinge.limits.lowerAngle, "lower read back");
            Check.Bits(30f, hinge.limits.upperAngle, "upper read back");
        }

        public static void LimitsOutOfOrder()
        {
            HingeJoint2D hinge = Find<HingeJoint2D>("Arm");
            hinge.limits = Limits(40f, 10f);
            Check.Bits(40f, hinge.limits.lowerAngle, "lower kept");
            Check.Bits(10f, hinge.limits.upperAngle, "upper kept");
        }

        public static void BoxSizeIsRaisedToTheFloor()
        {
            BoxCollider2D box = Find<BoxCollider2D>("Box");
            box.size = new Vector2(0f, -1f);
            Check.Bits(0.0001f, box.size.x, "width");
            Check.Bits(0.0001f, box.size.y, "height");
            box.size = new Vector2(2f, 1f);
            box.center = new Vector2(0.5f, 0f);
        }

        public static void BoxSetToItsStoredValues()
        {
            BoxCollider2D box = Find<BoxCollider2D>("Box");
            box.size = new Vector2(2f, 1f);
            box.center = new Vector2(0.5f, 0f);
        }

        public static void EdgePoints()
        {
            EdgeCollider2D edge = Find<EdgeCollider2D>("Edge");
            edge.points = new Vector2[] { new Vector2(-1f, 0f), new Vector2(1f, 0.5f) };
            edge.points = new Vector2[] { new Vector2(5f, 5f) };
            edge.points = null;
        }

        public static void PolygonPoints()
        {
            PolygonCollider2D polygon = Find<PolygonCollider2D>("Polygon");
            polygon.points = new Vector2[] { new Vector2(0f, 0f), new Vector2(2f, 0f), new Vector2(2f, 1f),
                                             new Vector2(0f, 1f) };
        }

        public static void PolygonWithoutPoints()
        {
            Find<PolygonCollider2D>("Polygon").points = null;
        }

        // Five boxes behind each other along +z; the sixth is on a layer the
        // mask leaves out.
        public static void RayIntersectionsIntoTheCallersArray()
        {
            Ray ray = new Ray(new Vector3(0f, 0f, -10f), new Vector3(0f, 0f, 1f));
            const int mask = ~(1 << 8);
            Check.Equal(0, Physics2D.GetRayIntersectionNonAlloc(ray, new RaycastHit2D[0], 100f, mask), "empty array");
            Check.Equal(0, Physics2D.GetRayIntersectionNonAlloc(ray, null, 100f, mask), "null array");

            RaycastHit2D[] two = new RaycastHit2D[2];
            Check.Equal(2, Physics2D.GetRayIntersectionNonAlloc(ray, two, float.PositiveInfinity, mask), "two of five");
            Check.Equal("Depth1", two[0].collider.name, "nearest first");
            Check.Equal("Depth2", two[1].collider.name, "then the next");

            RaycastHit2D[] seven = new RaycastHit2D[7];
            Check.Equal(5, Physics2D.GetRayIntersectionNonAlloc(ray, seven, float.PositiveInfinity, mask), "all five");
            string[] names = { "Depth1", "Depth2", "Depth3", "Depth4", "Depth5" };
            for (int i = 0; i < 5; ++i)
            {
                Check.Equal(names[i], seven[i].collider.name, "hit " + i);
                Check.Near(11f + i, seven[i].distance, 1e-4f, "distance of hit " + i);
                Check.Near(0f, seven[i].point.x, 1e-4f, "point of hit " + i);
            }
            Check.True(seven[5].collider == null && seven[6].collider == null, "elements past the hits untouched");
            Check.True(seven[0].rigidbody == null, "a static collider's hit has no body");
            Check.True(seven[2].rigidbody == Find<Rigidbody2D>("Depth3"), "a body's hit has its body");

            // A finite distance ends the ray between the third and the fourth box.
            Check.Equal(3, Physics2D.GetRayIntersectionNonAlloc(ray, seven, 13.5f, mask), "within 13.5");
            Check.Equal(6, Physics2D.GetRayIntersectionNonAlloc(ray, seven, float.PositiveInfinity, -1), "every layer");
        }

        public static void OverlapPointAtAnyDepth()
        {
            Collider2D found = Physics2D.OverlapPoint(new Vector2(20f, 0f), -1);
            Check.True(found != null, "a collider at any depth");
            Check.Equal("Far", found.name, "the nearest depth first");
            Check.True(Physics2D.OverlapPoint(new Vector2(20f, 0f), 1 << 4) == null, "the mask leaves both out");
            Check.True(Physics2D.OverlapPoint(new Vector2(40f, 0f), -1) == null, "nothing there");
            LayerMask mask = -1;
            int back = mask;
            Check.Equal(-1, back, "LayerMask round trip");
        }

        public static void GravityFromScripts()
        {
            Physics2D.gravity = new Vector2(1f, -2f);
        }

        public static void NegativeMass()
        {
            Find<Rigidbody2D>("Body").mass = -7f;
        }

        public static void BodyFromScripts()
        {
            Rigidbody2D body = Find<Rigidbody2D>("Body");
            body.velocity = new Vector2(3f, 4f);
            Check.Bits(3f, body.velocity.x, "velocity x");
            Check.Bits(4f, body.velocity.y, "velocity y");
            body.isKinematic = true;
            Check.True(body.isKinematic, "kinematic read back");
            body.isKinematic = false;
            body.centerOfMass = new Vector2(0.25f, 0f);
            body.mass = 2f;
            body.velocity = new Vector2(0f, 0f);
            // An impulse changes the velocity at once; a force only in the step.
            body.AddForce(new Vector2(4f, 0f), ForceMode2D.Impulse);
            Check.Near(2f, body.velocity.x, 1e-5f, "after an impulse of 4 on a mass of 2");
            body.AddForce(new Vector2(100f, 0f));
            Check.Near(2f, body.velocity.x, 1e-5f, "a force waits for the step");
            body.AddTorque(1f);
            Find<Rigidbody2D>("Spinner").AddTorque(0.5f, ForceMode2D.Impulse);
        }

        public static void FixedAngle()
        {
            Find<Rigidbody2D>("Body").fixedAngle = true;
        }

        public static void BodyWithoutAWorldBody(Rigidbody2D body)
        {
            body.velocity = new Vector2(3f, 4f);
            Check.Bits(0f, body.velocity.x, "no velocity without a body");
            body.AddForce(new Vector2(1f, 0f), ForceMode2D.Impulse);
            body.centerOfMass = new Vector2(1f, 1f);
        }

        public static void AttachedBodiesAndMaterials(PhysicsMaterial2D material)
        {
            BoxCollider2D onBody = Find<BoxCollider2D>("Body");
            BoxCollider2D alone = Find<BoxCollider2D>("Box");
            Check.True(onBody.attachedRigidbody == Find<Rigidbody2D>("Body"), "the body the collider sits on");
            Check.True(alone.attachedRigidbody == null, "a collider on the ground has none");
            Check.True(alone.sharedMaterial == null, "no material yet");
            alone.sharedMaterial = material;
            Check.True(alone.sharedMaterial == material, "the new material at once");
        }

        public static void DestroyedComponentsRaise()
        {
            BoxCollider2D box = Find<BoxCollider2D>("Box");
            Rigidbody2D body = Find<Rigidbody2D>("Body");
            HingeJoint2D hinge = Find<HingeJoint2D>("Arm");
            ArdynEngine.Object.DestroyImmediate(box);
            ArdynEngine.Object.DestroyImmediate(hinge);
            ArdynEngine.Object.DestroyImmediate(body.gameObject);
            Check.True(box == null && hinge == null && body == null, "dead wrappers compare as null");
            Check.Throws<NullReferenceException>(() => { Vector2 s = box.size; }, "size of a dead box");
            Check.Throws<NullReferenceException>(() => { box.center = new Vector2(1f, 1f); }, "centre of a dead box");
            Check.Throws<NullReferenceException>(() => { hinge.motor = Motor(1f, 1f); }, "motor of a dead hinge");
            Check.Throws<NullReferenceException>(() => { body.velocity = new Vector2(1f, 1f); }, "a dead body");
            Check.Throws<NullReferenceException>(() => { body.AddTorque(1f); }, "torque on a dead body");
            Check.Throws<NullReferenceException>(() => { Rigidbody2D r = box.attachedRigidbody; }, "a dead collider");
        }

        // The record delivered to the falling ball and the one delivered to
        // the ground (which has no body) for the same contact.
        public static void CollisionSeenFromEachSide(Collision2D toBall, Collision2D toGround)
        {
            Collider2D ball = Find<Collider2D>("Ball");
            Collider2D ground = Find<Collider2D>("Ground");
            Rigidbody2D ballBody = Find<Rigidbody2D>("Ball");

            Check.True(toBall.collider == ground, "the ball sees the ground's collider");
            Check.True(toBall.rigidbody == null, "the ground has no body");
            Check.True(toBall.transform == ground.transform, "so its transform is the collider's");
            Check.True(toBall.contacts.Length >= 1, "the ball's contact points");
            foreach (ContactPoint2D contact in toBall.contacts)
            {
                Check.True(contact.collider == ground && contact.otherCollider == ball, "the ball's contact colliders");
                Check.True(contact.normal.y > 0.99f, "the normal points up, towards the ball");
                Check.Near(0f, contact.point.y, 0.05f, "on the ground's top");
            }
            Check.True(toBall.relativeVelocity.y < -0.5f, "the ball falls relative to the ground");

            Check.True(toGround.collider == ball, "the ground sees the ball's collider");
            Check.True(toGround.rigidbody == ballBody, "and its body");
            Check.True(toGround.transform == ballBody.transform, "and the body's transform");
            Check.Equal(toBall.contacts.Length, toGround.contacts.Length, "the same points");
            foreach (ContactPoint2D contact in toGround.contacts)
            {
                Check.True(contact.collider == ball && contact.otherCollider == ground, "the ground's contact colliders");
                Check.True(contact.normal.y < -0.99f, "the normal points down, towards the ground");
            }
            Check.Bits(-toBall.relativeVelocity.y, toGround.relativeVelocity.y, "the opposite relative velocity");
        }
    }
}
