// How the UI manager hit-tests through a UI camera.
public enum lumoUIRaycastType
{
    // A 3D ray from the camera through the screen point against 3D colliders.
    Ray3D = 0,
    // The screen point in the world against 2D colliders; needs an
    // orthographic camera.
    Point2D = 1,
}
