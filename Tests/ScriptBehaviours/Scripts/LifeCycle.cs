using System;
using ArdynEngine;

namespace BehaviourTests
{
    // Reports every life-cycle call.
    public class LifeProbe : MonoBehaviour
    {
        void Awake() { Trace.Add(this, "Awake"); }
        void OnEnable() { Trace.Add(this, "OnEnable"); }
        void Start() { Trace.Add(this, "Start"); }
        void OnDisable() { Trace.Add(this, "OnDisable"); }
        void OnDestroy() { Trace.Add(this, "OnDestroy"); }
    }

    // Reports the per-frame calls too.
    public class UpdateProbe : LifeProbe
    {
        void Update() { Trace.Add(this, "Update"); }
        void LateUpdate() { Trace.Add(this, "LateUpdate"); }
    }

    public class EarlyProbe : UpdateProbe
    {
    }

    public class ThrowingAwake : MonoBehaviour
    {
        void Awake()
        {
            Trace.Add(this, "Awake");
            throw new InvalidOperationException("awake failed");
        }
        void OnEnable() { Trace.Add(this, "OnEnable"); }
        void Start() { Trace.Add(this, "Start"); }
        void OnDisable() { Trace.Add(this, "OnDisable"); }
    }

    public class SelfDisablingAwake : MonoBehaviour
    {
        void Awake()
        {
            Trace.Add(this, "Awake");
            enabled = false;
        }
        void OnEnable() { Trace.Add(this, "OnEnable"); }
        void Start() { Trace.Add(this, "Start"); }
        void OnDisable() { Trace.Add(this, "OnDisable"); }
    }

    // Destroys itself again from OnDestroy.
    public class DestroysAgain : MonoBehaviour
    {
        void Awake() { Trace.Add(this, "Awake"); }
        void OnDisable() { Trace.Add(this, "OnDisable"); }
        void OnDestroy()
        {
            Trace.Add(this, "OnDestroy");
            DestroyImmediate(this);
        }
    }

    // Engine messages with and without delivery to disabled behaviours.
    public class MessageProbe : MonoBehaviour
    {
        void OnWillRenderObject() { Trace.Add(this, "OnWillRenderObject"); }
        void OnJointBreak(float force) { Trace.Add(this, "OnJointBreak " + force); }
    }

    // A script asset.
    public class AssetProbe : ScriptableObject
    {
        void Awake() { Trace.Add("asset:Awake"); }
        void OnEnable() { Trace.Add("asset:OnEnable"); }
        void OnDisable() { Trace.Add("asset:OnDisable"); }
        void OnDestroy() { Trace.Add("asset:OnDestroy"); }

        public static string NameOfNew()
        {
            AssetProbe made = new AssetProbe();
            return made != null ? "alive " + (made.GetInstanceID() != 0) : "dead";
        }
    }

    public abstract class AbstractScript : MonoBehaviour
    {
    }
}

namespace BehaviourTests
{
    // The benchmarks' script: an Update that does nothing.
    public class EmptyUpdate : ArdynEngine.MonoBehaviour
    {
        void Update() { }
    }
}
