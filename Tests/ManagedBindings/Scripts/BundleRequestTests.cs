using ArdynEngine;

namespace BindingTests
{
    public static class BundleRequestTests
    {
        // The request's bundle is only ever an asset bundle: any other object
        // under its instance ID, or none, answers null.
        public static void AnswersNoBundleAndTurnsTheChecksOff(AssetBundleCreateRequest request)
        {
            Check.True(request.assetBundle == null, "a request whose reference is not a bundle answers null");
            request.DisableCompatibilityChecks();
        }
    }
}
