namespace ArdynEngine
{
    // A particle system. Scripts reach it through gameObject.particleSystem;
    // it has no script interface of its own.
    public sealed class ParticleSystem : Component
    {
    }
}
