using System;
using System.Collections;
using System.Collections.Generic;

namespace ArdynEngine
{
    // A list of values whose backing array native code fills in place (the
    // text generator's result records). Read-only towards the class library's
    // collection interfaces.
    public class EngineList<T> : IList<T> where T : struct
    {
        T[] m_Buffer;
        int m_Count;

        public EngineList(int capacity)
        {
            m_Buffer = new T[capacity];
            m_Count = 0;
        }

        public IEnumerator<T> GetEnumerator() { return new Enumerator(this); }
        IEnumerator IEnumerable.GetEnumerator() { return new Enumerator(this); }

        // The backing array itself: its length is the capacity.
        public T[] GetBuffer() { return m_Buffer; }

        public void CheckCount()
        {
            if (m_Count > m_Buffer.Length)
                throw new InvalidOperationException("EngineList count exceeds its capacity");
        }

        public void SetCapacity(int capacity, bool keepContents)
        {
            if (capacity == m_Buffer.Length)
                return;
            T[] buffer = new T[capacity];
            if (keepContents)
                Array.Copy(m_Buffer, buffer, Math.Min(m_Buffer.Length, capacity));
            m_Buffer = buffer;
            m_Count = Math.Min(m_Count, capacity);
            CheckCount();
        }

        public void Reserve(int needed, bool keepContents)
        {
            if (needed < 0)
                throw new ArgumentOutOfRangeException("needed", "EngineList capacity cannot be negative");
            if (needed < m_Buffer.Length)
                return;
            // Doubling from an empty buffer would never grow: start from 1.
            // Past half the largest count, doubling would overflow: the
            // capacity is then just what is needed.
            long capacity = Math.Max(m_Buffer.Length, 1);
            while (capacity < needed)
                capacity *= 2;
            SetCapacity(capacity > int.MaxValue ? needed : (int)capacity, keepContents);
        }

        public void Resize(int size, bool keepContents)
        {
            if (size < 0)
                throw new ArgumentOutOfRangeException("size", "EngineList size cannot be negative");
            Reserve(size, keepContents);
            m_Count = size;
        }

        public void ResizeDiscard(int size) { Resize(size, false); }

        public int Count { get { return m_Count; } }
        public bool IsReadOnly { get { return true; } }

        public T this[int index]
        {
            get
            {
                if (index < 0 || index >= m_Count)
                    throw new IndexOutOfRangeException(String.Format("Index {0} is out of range.", index));
                return m_Buffer[index];
            }
            set
            {
                if (index < 0 || index >= m_Count)
                    throw new IndexOutOfRangeException(String.Format("Index {0} is out of range.", index));
                m_Buffer[index] = value;
            }
        }

        // Elements beyond the count are stale and never match.
        public int IndexOf(T value)
        {
            int index = Array.IndexOf<T>(m_Buffer, value);
            return index < m_Count ? index : -1;
        }

        public bool Contains(T value) { return IndexOf(value) != -1; }

        public void CopyTo(T[] array, int index)
        {
            for (int i = index; i < m_Count; i++)
                array[i] = m_Buffer[i];
        }

        public void Add(T item) { throw new NotSupportedException(); }
        public void Clear() { throw new NotSupportedException(); }
        public void Insert(int index, T item) { throw new NotSupportedException(); }
        public bool Remove(T item) { throw new NotSupportedException(); }
        public void RemoveAt(int index) { throw new NotSupportedException(); }

        sealed class Enumerator : IEnumerator<T>
        {
            readonly EngineList<T> m_List;
            int m_Index;
            // -1 finished or disposed, 0 not started, 1 after an element.
            int m_State;
            T m_Current;

            public Enumerator(EngineList<T> list) { m_List = list; }

            public T Current { get { return m_Current; } }
            object IEnumerator.Current { get { return m_Current; } }

            public bool MoveNext()
            {
                int state = m_State;
                m_State = -1;
                if (state == 0)
                    m_Index = 0;
                else if (state == 1)
                    m_Index++;
                else
                    return false;
                // The count is read on every step.
                if (m_Index < m_List.m_Count)
                {
                    m_Current = m_List.m_Buffer[m_Index];
                    m_State = 1;
                    return true;
                }
                return false;
            }

            public void Dispose() { m_State = -1; }
            public void Reset() { throw new NotSupportedException(); }
        }
    }
}
