using ArdynEngine;

// Script classes with fields of the engine types that hold a native value.
namespace BindingTests
{
public class NativeValueFields : MonoBehaviour
{
    public AnimationCurve curve;
    public Gradient gradient;
    public RectOffset offset;
    public int after;
}
}
