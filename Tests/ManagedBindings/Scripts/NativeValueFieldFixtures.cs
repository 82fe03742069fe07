using System.Collections.Generic;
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

public class NativeValueArrays : MonoBehaviour
{
    public AnimationCurve[] curves;
    public Gradient[] gradients;
    public List<RectOffset> offsets;
    public int after;
}

// A script's GUI look: styles alone and in an array, a skin's settings and a
// content, the plain classes serialized field by field.
public class StyleFields : MonoBehaviour
{
    public GUIStyle style;
    public GUIStyle[] styles;
    public GUISettings settings;
    public GUIContent content;
    public int after;
}

// Styles refer to textures and a font: alone, in an array and in a list.
public class StyleReferences : MonoBehaviour
{
    public GUIStyle style;
    public GUIStyle[] styles;
    public List<GUIStyle> styleList;
    public RectOffset offset;
}
}
