using System;
using System.Collections.Generic;
using ArdynEngine;

// The script class whose stored fields the script-field fuzzer reads: one
// field of every shape script data can hold.
namespace FuzzScripts
{
public enum Mode { Off, On }
public enum Small : byte { A, B }

[Serializable]
public struct Point
{
    public float x;
    public string tag;
    public bool flag;
}

[Serializable]
public class Node : ISerializationCallbackReceiver
{
    public int value;
    public GameObject target;
    public Node2 next;
    public List<Point> points;
    [NonSerialized] public int calls;
    public void OnBeforeSerialize() { calls++; }
    public void OnAfterDeserialize() { calls++; }
}

[Serializable]
public class Node2
{
    public string name;
    public int[] values;
    public Node3 next;
}

[Serializable]
public class Node3
{
    public double precise;
    public Vector3[] points;
}

public class AllFields : MonoBehaviour
{
    public bool flag;
    public byte small;
    public int number;
    public float speed;
    public double precise;
    public string label;
    public Mode mode;
    public Small smallEnum;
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
    public GameObject target;
    public Point point;
    public Node node;
    public bool[] flags;
    public byte[] bytes;
    public int[] numbers;
    public float[] floats;
    public double[] doubles;
    public string[] names;
    public Matrix4x4[] matrices;
    public Color[] colors;
    public Mode[] modes;
    public GameObject[] targets;
    public Node[] nodes;
    public Point[] points;
    public List<float> values;
    public List<string> words;
    public List<Node> nodeList;
    public List<GameObject> targetList;
    public GUIStyle style;
    public GUIStyle[] styles;
    public GUISettings guiSettings;
    public GUIContent content;
    public GUISkin skin;
}
}
