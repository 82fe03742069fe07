using ArdynEngine;

// The orthographic match camera: follows a part of the ball's x, and zooms in
// on the ball during a goal's slow motion. In play and after the match the
// view keeps both goals whole, whatever the screen's shape; in the zoom it
// stays within the field; after the match it stands in the middle, where the
// result is.
public class MatchCamera : MonoBehaviour
{
    public Transform ballTransform;
    public Transform ownTransform;
    public new Camera camera;
    public float baseSize;
    public float baseHeight;
    // Set in the scene: the x of the goals' outer edges, which every view
    // but the goal zoom holds, and the x of the field's ends, which no view
    // passes.
    public float goalsHalfWidth = 4.9f;
    public float fieldHalfWidth = 6.5f;

    public const float slowMotionScale = 0.1f;

    void Start()
    {
        ownTransform = transform;
        ballTransform = BallFinder.Find();
        camera = GetComponent<Camera>();
        baseSize = camera.orthographicSize;
        bool platform = GamePrefs.Get(GamePrefs.PlatformFlag) == 1;
        bool tablet = GamePrefs.Get(GamePrefs.TabletScreen) == 1;
        if (platform && tablet)
        {
            baseSize += 0.2f;
            camera.orthographicSize = baseSize;
        }
        baseHeight = ownTransform.position.y;
        if (platform && !tablet)
            baseHeight -= 0.2f;
        // Every round opens slightly zoomed out and eases in.
        camera.orthographicSize = camera.orthographicSize + 0.3f;
    }

    void Update()
    {
        if (ballTransform == null)
        {
            ballTransform = BallFinder.Find();
            return;
        }
        float targetSize = baseSize;
        float sizeRate, followRate, divisor = 9.0f;
        bool matchOver = GamePrefs.Get(GamePrefs.MatchOver) == 1;
        bool zoom = Time.timeScale == slowMotionScale && !matchOver;
        float aspect = camera.aspect;
        if (aspect <= 0.0f)
            return;
        if (zoom)
        {
            targetSize = baseSize - 0.7f;
            sizeRate = 20.0f;
            divisor = 4.0f;
            followRate = 13.0f;
        }
        else if (matchOver)
        {
            sizeRate = 10.0f;
            followRate = 10.0f;
        }
        else
        {
            sizeRate = 1.0f;
            followRate = 10.0f;
        }
        // A view narrower than the goals grows until it holds them.
        if (!zoom)
            targetSize = Mathf.Max(targetSize, goalsHalfWidth / aspect);
        float dt = Time.deltaTime;
        float size = Mathf.Lerp(camera.orthographicSize, targetSize, sizeRate * dt);
        camera.orthographicSize = size;
        // The result and its buttons stand still in the middle of the view.
        float x = matchOver ? 0.0f : ballTransform.position.x / divisor;
        Vector3 target = new Vector3(x, baseHeight, -10.0f);
        Vector3 position = Vector3.Lerp(ownTransform.position, target, followRate * dt);
        float halfWidth = size * aspect;
        float limit = Mathf.Max(0.0f, zoom ? fieldHalfWidth - halfWidth : halfWidth - goalsHalfWidth);
        position.x = Mathf.Clamp(position.x, -limit, limit);
        ownTransform.position = position;
    }
}
