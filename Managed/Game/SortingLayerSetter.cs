using ArdynEngine;

// Puts its object's renderer in front of the scene's sprites.
public class SortingLayerSetter : MonoBehaviour
{
    void Start()
    {
        Renderer own = GetComponent<Renderer>();
        if (own == null)
            return;
        own.sortingLayerName = Roles.frontSortingLayerName;
        own.sortingOrder = -23;
    }
}
