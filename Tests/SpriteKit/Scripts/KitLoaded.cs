namespace SpriteKitTests
{
    // A case that only makes sure the test assembly (and the kit) is open.
    static class KitLoaded
    {
        public static void Nothing()
        {
        }
    }
}
