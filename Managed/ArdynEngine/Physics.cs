namespace ArdynEngine
{
    // The 3D physics world's settings. The 3D world is not built yet: the
    // gravity is only kept here, so scripts read back what they set, and no
    // body falls by it.
    public static class Physics
    {
        static Vector3 s_Gravity = new Vector3(0.0f, -9.81f, 0.0f);

        public static Vector3 gravity
        {
            get { return s_Gravity; }
            set { s_Gravity = value; }
        }
    }
}
