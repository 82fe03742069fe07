using System;
using ArdynEngine;

namespace Scenarios
{
    // Asks every component shortcut of its game object, through the
    // component and through the game object, and prints each answer beside
    // what GetComponent finds for the same type, once the scene has loaded.
    // The first probe also asks the device's non-power-of-two support and a
    // bundle request without a native record.
    public class ShortcutProbe : MonoBehaviour
    {
        static bool s_AskedOnce;

        void Report(string path, Component found, Type type)
        {
            Component expected = gameObject.GetComponent(type);
            string answer = found == null ? "null" : found.GetType().Name;
            Console.WriteLine("shortcut " + gameObject.name + " " + path + " " + answer + " " +
                              (found == expected ? "same" : "different"));
        }

        void Start()
        {
            Rigidbody rigidbodyOfComponent = rigidbody;
            Rigidbody2D rigidbody2DOfComponent = rigidbody2D;
            Renderer rendererOfComponent = renderer;
            AudioSource audioOfComponent = audio;
            Collider colliderOfComponent = collider;
            Collider2D collider2DOfComponent = collider2D;
            Report("component.rigidbody", rigidbodyOfComponent, typeof(Rigidbody));
            Report("component.rigidbody2D", rigidbody2DOfComponent, typeof(Rigidbody2D));
            Report("component.renderer", rendererOfComponent, typeof(Renderer));
            Report("component.audio", audioOfComponent, typeof(AudioSource));
            Report("component.collider", colliderOfComponent, typeof(Collider));
            Report("component.collider2D", collider2DOfComponent, typeof(Collider2D));

            GameObject owner = gameObject;
            Rigidbody body = owner.rigidbody;
            Rigidbody2D body2D = owner.rigidbody2D;
            Light lamp = owner.light;
            Animation animationOfOwner = owner.animation;
            ConstantForce force = owner.constantForce;
            Renderer rendererOfOwner = owner.renderer;
            AudioSource source = owner.audio;
            GUIText text = owner.guiText;
            NetworkView view = owner.networkView;
            GUIElement element = owner.guiElement;
            GUITexture picture = owner.guiTexture;
            Collider colliderOfOwner = owner.collider;
            Collider2D collider2DOfOwner = owner.collider2D;
            HingeJoint hinge = owner.hingeJoint;
            ParticleEmitter emitter = owner.particleEmitter;
            ParticleSystem particles = owner.particleSystem;
            Report("gameObject.rigidbody", body, typeof(Rigidbody));
            Report("gameObject.rigidbody2D", body2D, typeof(Rigidbody2D));
            Report("gameObject.light", lamp, typeof(Light));
            Report("gameObject.animation", animationOfOwner, typeof(Animation));
            Report("gameObject.constantForce", force, typeof(ConstantForce));
            Report("gameObject.renderer", rendererOfOwner, typeof(Renderer));
            Report("gameObject.audio", source, typeof(AudioSource));
            Report("gameObject.guiText", text, typeof(GUIText));
            Report("gameObject.networkView", view, typeof(NetworkView));
            Report("gameObject.guiElement", element, typeof(GUIElement));
            Report("gameObject.guiTexture", picture, typeof(GUITexture));
            Report("gameObject.collider", colliderOfOwner, typeof(Collider));
            Report("gameObject.collider2D", collider2DOfOwner, typeof(Collider2D));
            Report("gameObject.hingeJoint", hinge, typeof(HingeJoint));
            Report("gameObject.particleEmitter", emitter, typeof(ParticleEmitter));
            Report("gameObject.particleSystem", particles, typeof(ParticleSystem));

            if (s_AskedOnce)
                return;
            s_AskedOnce = true;
            Console.WriteLine("npot support " + SystemInfo.npotSupport);
            // A request that no bundle load made has no native record.
            AssetBundleCreateRequest request = new AssetBundleCreateRequest();
            GC.SuppressFinalize(request);
            Console.WriteLine("bundle request assetBundle " + Outcome(() => { AssetBundle bundle = request.assetBundle; }));
            Console.WriteLine("bundle request DisableCompatibilityChecks " +
                              Outcome(() => request.DisableCompatibilityChecks()));
        }

        static string Outcome(Action call)
        {
            try
            {
                call();
                return "returned";
            }
            catch (Exception exception)
            {
                return exception.GetType().Name;
            }
        }
    }
}
