// Loaded by one test only, from a scratch folder that holds a shared object
// under its compiled image's name: no other test may find it loaded.
namespace ImageProbeScripts
{
public class ImageProbeTarget
{
    public int number;
}
}
