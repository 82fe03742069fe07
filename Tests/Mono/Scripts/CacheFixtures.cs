using System.Collections;
using ArdynEngine;

// In the global namespace: its cache key has an empty middle part.
public class GlobalScript : MonoBehaviour
{
}

namespace MonoTestScripts
{
// One class per shape the script method cache tells apart.
public class CoroutineStart : MonoBehaviour
{
    IEnumerator Start()
    {
        yield return null;
    }

    void Update()
    {
    }
}

public class PlainStart : MonoBehaviour
{
    void Start()
    {
    }
}

// Constructor chains: only the compiler's default chain without a static
// constructor anywhere along it does nothing.
public class DefaultConstructorBase : MonoBehaviour
{
}

public class DefaultConstructorDerived : DefaultConstructorBase
{
}

public class FieldInitializerBehaviour : MonoBehaviour
{
    public int count = 3;
}

public class DerivesFieldInitializer : FieldInitializerBehaviour
{
}

public class StaticInitializerBehaviour : MonoBehaviour
{
    static readonly int first = System.Environment.TickCount;

    public int First { get { return first; } }
}

public class DerivesStaticInitializer : StaticInitializerBehaviour
{
}

public class ConstructorWithBody : MonoBehaviour
{
    public ConstructorWithBody()
    {
        Debug.Log("constructed");
    }
}

public class ConstructorWithParameterOnly : MonoBehaviour
{
    public ConstructorWithParameterOnly(int value)
    {
    }
}

public class OneParameterRenderImage : MonoBehaviour
{
    void OnRenderImage(RenderTexture source)
    {
    }
}

public class TextureRenderImage : MonoBehaviour
{
    void OnRenderImage(Texture source, Texture destination)
    {
    }
}

public class UpdateWithParameter : MonoBehaviour
{
    void Update(int frame)
    {
    }
}

public class CoroutineLateUpdate : MonoBehaviour
{
    IEnumerator LateUpdate()
    {
        yield return null;
    }
}

public class BaseUpdate : MonoBehaviour
{
    protected void Update()
    {
    }

    void FixedUpdate()
    {
    }
}

public class DerivedUpdate : BaseUpdate
{
    new void Update()
    {
    }
}

public class InheritsUpdate : BaseUpdate
{
}

public class NotABehaviour
{
    void Update()
    {
    }
}

public abstract class AbstractBehaviour : MonoBehaviour
{
}

public class GenericBehaviour<T> : MonoBehaviour
{
}

public class Settings : ScriptableObject
{
}

public class MessageTaker : MonoBehaviour
{
    void OnJointBreak(float force)
    {
    }

    void OnTriggerEnter(object other)
    {
    }

    void OnBecameVisible(int unexpected)
    {
    }

    void OnCollisionEnter(int a, int b)
    {
    }

    void OnApplicationPause(bool paused)
    {
    }
}

public class WrongMessageParameter : MonoBehaviour
{
    void OnJointBreak(int force)
    {
    }
}
}

namespace MonoTestScripts
{
[ComponentRequirement(typeof(Transform))]
[SingleInstance]
public class NeedsTransform : MonoBehaviour
{
}

[ComponentRequirement(typeof(Camera), typeof(Transform))]
[RunInEditor]
public class NeedsMore : NeedsTransform
{
}

// Its rules come from its base only.
public class InheritsTheRules : NeedsTransform
{
}

// An attribute the engine does not read.
[Marker]
public class MarkedOnly : MonoBehaviour
{
}
}
