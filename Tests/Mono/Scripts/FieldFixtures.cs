using System;
using System.Collections.Generic;
using ArdynEngine;

// Script classes whose fields the field serialization tests store.
namespace MonoTestScripts
{
public class SmallFields : MonoBehaviour
{
    public float speed;
    public string label;
    public bool flag;
}

public class OtherBehaviour : MonoBehaviour
{
    public int value;
}

public class SkippedFields : MonoBehaviour
{
    public int kept;
    [SerializeField] private int shown;
    private int hidden;
    public static int shared;
    public readonly int fixedValue;
    [NonSerialized] public int transient;
    public long big;
    public uint unsigned;
    public ulong hugeUnsigned;
    public short shortValue;
    public sbyte signedByte;
    public char letter;
    public Action callback;
    public object anything;
    public int[][] jagged;
    public List<List<int>> nestedLists;
    public Dictionary<int, int> table;
    public NotSerializable plain;

    public int Shown { get { return shown; } set { shown = value; } }
    public int Hidden { get { return hidden; } set { hidden = value; } }
}

[Serializable]
public class SelfNested
{
    public int value;
    public SelfNested again;
}

public class SelfNestedFields : MonoBehaviour
{
    public SelfNested node;
}

public class NotSerializable
{
    public int value;
}

[SerializePrivateVariables]
public class PrivateFieldsStored : MonoBehaviour
{
    private int secret;
    public int Secret { get { return secret; } set { secret = value; } }
}

public class SelfReferencing : MonoBehaviour
{
    public SelfReferencing other;
}

public enum ShortEnum : short { A, B }
public enum ByteEnum : byte { A, B, C }
public enum IntEnum { A, B, C, D }

public class EnumFields : MonoBehaviour
{
    public IntEnum intEnum;
    public ByteEnum byteEnum;
    public ShortEnum shortEnum;
    public ShortEnum[] shortEnums;
}

public class BaseScript : MonoBehaviour
{
    public int baseValue;
}

public class DerivedScript : BaseScript
{
    public int derivedValue;
}

[Serializable]
public class Inner
{
    public int number;
    public GameObject target;
}

[Serializable]
public struct InnerStruct
{
    public float x;
    public string name;
}

[Serializable]
public class PlainInner
{
    public int number;
}

public class NestedFields : MonoBehaviour
{
    public Inner inner;
    public InnerStruct innerStruct;
    public PlainInner plainInner;
    public Inner[] inners;
    public List<InnerStruct> structs;
}

public class MathFields : MonoBehaviour
{
    public Vector2 v2;
    public Vector3 v3;
    public Vector4 v4;
    public Rect rect;
    public Quaternion rotation;
    public Matrix4x4 matrix;
    public Bounds bounds;
    public Color color;
    public Color32 color32;
    public LayerMask mask;
    public double precise;
    public byte small;
}

public class ArrayFields : MonoBehaviour
{
    public bool[] flags;
    public int[] numbers;
    public List<float> values;
    public List<int> counts;
    public string[] names;
    public Vector3[] points;
    public GameObject[] targets;
    public List<GameObject> targetList;
    public GameObject target;
}

// Two classes whose stored bytes have the same layout: references of one
// read as the other's are references of the wrong class.
public class GameObjectReferences : MonoBehaviour
{
    public GameObject one;
    public GameObject[] many;
    public List<GameObject> list;
}

public class TransformReferences : MonoBehaviour
{
    public Transform one;
    public Transform[] many;
    public List<Transform> list;
}

public class ComponentReferences : MonoBehaviour
{
    public Component one;
    public Component[] many;
    public List<Component> list;
}

public class CallbackFields : MonoBehaviour, ISerializationCallbackReceiver
{
    public int value;
    public GameObject target;
    public CallbackInner inner;
    [NonSerialized] public int before;
    [NonSerialized] public int after;
    public void OnBeforeSerialize() { before++; }
    public void OnAfterDeserialize() { after++; }
}

[Serializable]
public class CallbackInner : ISerializationCallbackReceiver
{
    public int value;
    [NonSerialized] public int before;
    [NonSerialized] public int after;
    public void OnBeforeSerialize() { before++; }
    public void OnAfterDeserialize() { after++; }
}

[Serializable]
public struct CallbackStruct : ISerializationCallbackReceiver
{
    public int value;
    public void OnBeforeSerialize() { }
    public void OnAfterDeserialize() { }
}

public class StructCallbackFields : MonoBehaviour
{
    public CallbackStruct data;
}

// A chain of nested classes deeper than the nesting limit.
[Serializable] public class Depth1 { public int value; public Depth2 next; public int[] values; }
[Serializable] public class Depth2 { public int value; public Depth3 next; public int[] values; }
[Serializable] public class Depth3 { public int value; public Depth4 next; public int[] values; }
[Serializable] public class Depth4 { public int value; public Depth5 next; public int[] values; }
[Serializable] public class Depth5 { public int value; public Depth6 next; public int[] values; }
[Serializable] public class Depth6 { public int value; public Depth7 next; public int[] values; }
[Serializable] public class Depth7 { public int value; public Depth8 next; public int[] values; }
[Serializable] public class Depth8 { public int value; public Depth9 next; public int[] values; public Vector3 point; }
[Serializable] public class Depth9 { public int value; }

public class DeepFields : MonoBehaviour
{
    public Depth1 next;
}
}
