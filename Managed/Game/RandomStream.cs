using ArdynEngine;

// Where the game's random draws come from. The match draws from the engine's
// one generator, so that a seeded run repeats. The menu's demo match and its
// decoration draw from a stream of their own: otherwise how long the menu is
// shown, and how its demo players happened to move, would change every draw
// of the match that follows it.
public abstract class RandomStream
{
    // From 0 to 1.
    public abstract float Value();
    // Between the bounds.
    public abstract float Range(float min, float max);
    // From min up to max - 1 (min when the range is empty).
    public abstract int Range(int min, int max);

    public static readonly RandomStream Engine = new EngineRandomStream();
    // A fixed start: the menu moves the same way on every run of the same
    // input, as everything else does.
    public static readonly RandomStream Decoration = new OwnRandomStream(20141);

    sealed class EngineRandomStream : RandomStream
    {
        public override float Value() { return Random.value; }
        public override float Range(float min, float max) { return Random.Range(min, max); }
        public override int Range(int min, int max) { return Random.Range(min, max); }
    }

    sealed class OwnRandomStream : RandomStream
    {
        readonly SubtractiveRandom m_Random;

        public OwnRandomStream(int seed) { m_Random = new SubtractiveRandom(seed); }

        public override float Value() { return (float)m_Random.NextDouble(); }
        public override float Range(float min, float max) { return min + (max - min) * Value(); }
        public override int Range(int min, int max) { return m_Random.Next(min, max); }
    }
}
