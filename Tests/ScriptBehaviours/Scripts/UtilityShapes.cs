using System;
using System.Collections.Generic;
using ArdynEngine;

namespace BehaviourTests
{
    public class MarkAttribute : Attribute
    {
    }

    // Shapes for the class, field, attribute and method queries.
    [Mark]
    public class UtilityShapes
    {
        [SerializeField] int m_Kept;
        public int visible;
        public List<int> numbers = new List<int>();

        [Mark]
        public virtual int Value() { return 1; }
        public static void Nothing() { }
    }

    public class UtilityShapesOverride : UtilityShapes
    {
        public override int Value() { return 2; }
    }
}
