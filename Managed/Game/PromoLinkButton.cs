using ArdynEngine;

// A promotion link on an object with a collider, driven by the engine's
// mouse messages: it grows a little while the mouse is over it and opens
// its address when pressed.
public class PromoLinkButton : MonoBehaviour
{
    public Transform ownTransform;

    void Awake() { ownTransform = transform; }

    protected virtual string Address { get { return Roles.promoAddressA; } }

    void OnMouseEnter() { ownTransform.localScale = new Vector3(1.05f, 1.05f, 1.05f); }

    void OnMouseExit() { ownTransform.localScale = new Vector3(1.0f, 1.0f, 1.0f); }

    void OnMouseDown() { Application.OpenURL(Address); }
}
