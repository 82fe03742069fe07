// A seeded generator that draws exactly what System.Random draws for the same
// seed (Knuth's subtractive method, in the runtime's own steps), so the
// streams seeded with it repeat the numbers they always gave. System.Random
// itself is not used: its type initializer seeds a shared generator from the
// runtime's native library, which maps that library and the Kerberos
// libraries it links into the player, although a seeded generator never
// draws from it.
public sealed class SubtractiveRandom
{
    const int kBig = int.MaxValue;
    const int kSeed = 161803398;

    readonly int[] m_Seeds = new int[56];
    int m_Next;
    int m_NextP = 21;

    public SubtractiveRandom(int seed)
    {
        int subtraction = seed == int.MinValue ? int.MaxValue : System.Math.Abs(seed);
        int mj = kSeed - subtraction;
        m_Seeds[55] = mj;
        int mk = 1;
        int ii = 0;
        for (int i = 1; i < 55; ++i)
        {
            if ((ii += 21) >= 55)
                ii -= 55;
            m_Seeds[ii] = mk;
            mk = mj - mk;
            if (mk < 0)
                mk += kBig;
            mj = m_Seeds[ii];
        }
        for (int k = 1; k < 5; ++k)
        {
            for (int i = 1; i < 56; ++i)
            {
                int n = i + 30;
                if (n >= 55)
                    n -= 55;
                m_Seeds[i] -= m_Seeds[1 + n];
                if (m_Seeds[i] < 0)
                    m_Seeds[i] += kBig;
            }
        }
    }

    int InternalSample()
    {
        if (++m_Next >= 56)
            m_Next = 1;
        if (++m_NextP >= 56)
            m_NextP = 1;
        int value = m_Seeds[m_Next] - m_Seeds[m_NextP];
        if (value == kBig)
            --value;
        if (value < 0)
            value += kBig;
        m_Seeds[m_Next] = value;
        return value;
    }

    // From 0 up to (not including) 1.
    public double NextDouble() { return InternalSample() * (1.0 / kBig); }

    // From min up to max - 1; min when the range is empty or reversed.
    public int Next(int min, int max)
    {
        if (max <= min)
            return min;
        long range = (long)max - min;
        if (range <= int.MaxValue)
            return (int)(NextDouble() * range) + min;
        // Wider than one sample: two samples make the fraction.
        int sample = InternalSample();
        if (InternalSample() % 2 == 0)
            sample = -sample;
        double fraction = (sample + (kBig - 1.0)) / (2.0 * kBig - 1);
        return (int)((long)(fraction * range) + min);
    }
}
