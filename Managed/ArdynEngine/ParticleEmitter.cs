namespace ArdynEngine
{
    // The older particle emitter. The player makes none, so
    // gameObject.particleEmitter gives null.
    public class ParticleEmitter : Component
    {
    }
}
