using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// Finds the engine objects that managed objects still reference, for the
// engine's unused-asset collection: from the values of static fields the
// engine hands over and from roots (script instances, coroutine
// enumerators), through every field that can hold a reference. One pass
// visits each object once, however many walks reach it; the engine ends the
// pass when its collection is done. Engine objects are reported by instance
// ID in batches.
internal static class LivenessWalker
{
    sealed class IdentityComparer : IEqualityComparer<object>
    {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object value) { return RuntimeHelpers.GetHashCode(value); }
    }

    const int kBatchSize = 64;
    const BindingFlags kInstanceFields =
        BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;

    // A dictionary, not a HashSet: HashSet lives in System.Core, and the
    // first walk would load it and System (1.7 MB mapped) into every player
    // for one set.
    static Dictionary<object, bool> s_Visited;
    static Stack<object> s_Pending;
    static readonly int[] s_Batch = new int[kBatchSize];
    static int s_BatchCount;
    static readonly Dictionary<Type, FieldInfo[]> s_ReferenceFields = new Dictionary<Type, FieldInfo[]>();
    static readonly Dictionary<Type, bool> s_HoldsReferences = new Dictionary<Type, bool>();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void ReportInstanceIDs(int[] instanceIDs, int count);

    // The values of static fields are reached objects themselves.
    static void WalkFromStatics(object[] values)
    {
        BeginPass();
        foreach (object value in values)
        {
            if (value == null)
                continue;
            if (value.GetType().IsValueType)
                WalkFields(value, value.GetType());
            else
                Mark(value);
        }
        Drain();
    }

    // The root is walked into, not reported.
    static void WalkFromRoot(object root)
    {
        if (root == null)
            return;
        BeginPass();
        Walk(root);
        Drain();
    }

    static void EndPass()
    {
        s_Visited = null;
        s_Pending = null;
    }

    static void BeginPass()
    {
        if (s_Visited == null)
        {
            s_Visited = new Dictionary<object, bool>(new IdentityComparer());
            s_Pending = new Stack<object>();
        }
    }

    static void Mark(object value)
    {
        if (value == null || value is string || s_Visited.ContainsKey(value))
            return;
        s_Visited.Add(value, true);
        Object engineObject = value as Object;
        if ((object)engineObject != null && engineObject.m_InstanceID != 0)
        {
            s_Batch[s_BatchCount++] = engineObject.m_InstanceID;
            if (s_BatchCount == kBatchSize)
                Flush();
        }
        if (HoldsReferences(value.GetType()))
            s_Pending.Push(value);
    }

    static void Drain()
    {
        while (s_Pending.Count > 0)
            Walk(s_Pending.Pop());
        Flush();
    }

    static void Flush()
    {
        if (s_BatchCount > 0)
            ReportInstanceIDs(s_Batch, s_BatchCount);
        s_BatchCount = 0;
    }

    static void Walk(object value)
    {
        Type type = value.GetType();
        if (!type.IsArray)
        {
            WalkFields(value, type);
            return;
        }
        Type elementType = type.GetElementType();
        if (!HoldsReferences(elementType))
            return;
        foreach (object element in (Array)value)
        {
            if (element == null)
                continue;
            if (elementType.IsValueType)
                WalkFields(element, elementType);
            else
                Mark(element);
        }
    }

    // A struct's fields are walked in place (its boxed copy is not an object
    // of the heap and is not remembered).
    static void WalkFields(object value, Type type)
    {
        foreach (FieldInfo field in ReferenceFields(type))
        {
            object fieldValue = field.GetValue(value);
            if (fieldValue == null)
                continue;
            if (field.FieldType.IsValueType)
                WalkFields(fieldValue, field.FieldType);
            else
                Mark(fieldValue);
        }
    }

    static FieldInfo[] ReferenceFields(Type type)
    {
        FieldInfo[] fields;
        if (s_ReferenceFields.TryGetValue(type, out fields))
            return fields;
        List<FieldInfo> list = new List<FieldInfo>();
        for (Type current = type; current != null; current = current.BaseType)
        {
            foreach (FieldInfo field in current.GetFields(kInstanceFields))
            {
                if (!field.IsLiteral && HoldsReferences(field.FieldType))
                    list.Add(field);
            }
        }
        fields = list.ToArray();
        s_ReferenceFields[type] = fields;
        return fields;
    }

    // Strings, enumerations, primitives and pointers hold no references; a
    // struct does when one of its fields does.
    static bool HoldsReferences(Type type)
    {
        if (type.IsPrimitive || type.IsEnum || type.IsPointer || type.IsByRef || type == typeof(string))
            return false;
        if (!type.IsValueType)
            return true;
        bool holds;
        if (s_HoldsReferences.TryGetValue(type, out holds))
            return holds;
        s_HoldsReferences[type] = false;
        foreach (FieldInfo field in type.GetFields(kInstanceFields))
        {
            if (!field.IsLiteral && field.FieldType != type && HoldsReferences(field.FieldType))
            {
                holds = true;
                break;
            }
        }
        s_HoldsReferences[type] = holds;
        return holds;
    }
}
}
