namespace ArdynEngine
{
    // The 3D physics world's settings and queries. The 3D world is not built
    // yet: the gravity is only kept here, so scripts read back what they set,
    // and no body falls by it; a ray cast hits nothing.
    public static class Physics
    {
        // Every layer but layer 2, which ignores ray casts.
        public const int DefaultRaycastLayers = -5;

        static Vector3 s_Gravity = new Vector3(0.0f, -9.81f, 0.0f);

        public static Vector3 gravity
        {
            get { return s_Gravity; }
            set { s_Gravity = value; }
        }

        public static bool Raycast(Ray ray, float distance)
        {
            RaycastHit hit;
            return Raycast(ray, out hit, distance, DefaultRaycastLayers);
        }

        // Reports no hit, with a zeroed hit record, until the 3D world exists.
        public static bool Raycast(Ray ray, out RaycastHit hitInfo, float distance, int layerMask)
        {
            hitInfo = new RaycastHit();
            return false;
        }
    }
}
