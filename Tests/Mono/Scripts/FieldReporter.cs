using System;
using System.Collections.Generic;
using ArdynEngine;

namespace MonoTestScripts
{
// Prints the stored fields it was loaded with, so a player run shows what a
// scene's data held.
public class FieldReporter : MonoBehaviour
{
    public float speed;
    public string label;
    public bool[] flags;
    public List<float> values;
    public GameObject target;
    public Vector3 point;
    public PlainInner inner;

    void Start()
    {
        string flagText = "";
        foreach (bool flag in flags)
            flagText += flag ? "1" : "0";
        string valueText = "";
        foreach (float value in values)
            valueText += value.ToString(System.Globalization.CultureInfo.InvariantCulture) + ";";
        Debug.Log("FieldReporter speed=" + speed.ToString(System.Globalization.CultureInfo.InvariantCulture) +
                  " label=" + label + " flags=" + flagText + " values=" + valueText +
                  " target=" + (target != null ? target.name : "none") +
                  " point=" + point.x + "," + point.y + "," + point.z + " inner=" + inner.number);
    }
}
}
