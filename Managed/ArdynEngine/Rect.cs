using System;

namespace ArdynEngine
{
    // Same layout as the native Rectf. Negative sizes are kept as given.
    public struct Rect
    {
        float m_X;
        float m_Y;
        float m_Width;
        float m_Height;

        public Rect(float x, float y, float width, float height) { m_X = x; m_Y = y; m_Width = width; m_Height = height; }
        public Rect(Rect source) { m_X = source.m_X; m_Y = source.m_Y; m_Width = source.m_Width; m_Height = source.m_Height; }

        public void Set(float x, float y, float width, float height) { m_X = x; m_Y = y; m_Width = width; m_Height = height; }

        public float x { get { return m_X; } set { m_X = value; } }
        public float y { get { return m_Y; } set { m_Y = value; } }
        public float width { get { return m_Width; } set { m_Width = value; } }
        public float height { get { return m_Height; } set { m_Height = value; } }

        public float xMin { get { return m_X; } }
        public float yMin { get { return m_Y; } }
        public float xMax { get { return m_Width + m_X; } }
        public float yMax { get { return m_Height + m_Y; } }

        public override string ToString() { return String.Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", m_X, m_Y, m_Width, m_Height); }

        // The far edges are outside.
        public bool Contains(Vector2 point)
        {
            return point.x >= m_X && point.x < m_X + m_Width && point.y >= m_Y && point.y < m_Y + m_Height;
        }

        public bool Contains(Vector3 point)
        {
            return point.x >= m_X && point.x < m_X + m_Width && point.y >= m_Y && point.y < m_Y + m_Height;
        }

        public override int GetHashCode()
        {
            return FloatBits.Hash(m_X) ^ (FloatBits.Hash(m_Width) << 2) ^ (FloatBits.Hash(m_Y) >> 2) ^ (FloatBits.Hash(m_Height) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect r = (Rect)other;
            return m_X.Equals(r.m_X) && m_Y.Equals(r.m_Y) && m_Width.Equals(r.m_Width) && m_Height.Equals(r.m_Height);
        }

        // Exact, unlike the vectors: a NaN field makes two rectangles unequal.
        public static bool operator ==(Rect lhs, Rect rhs)
        {
            return lhs.m_X == rhs.m_X && lhs.m_Y == rhs.m_Y && lhs.m_Width == rhs.m_Width && lhs.m_Height == rhs.m_Height;
        }

        public static bool operator !=(Rect lhs, Rect rhs)
        {
            return lhs.m_X != rhs.m_X || lhs.m_Y != rhs.m_Y || lhs.m_Width != rhs.m_Width || lhs.m_Height != rhs.m_Height;
        }
    }
}
