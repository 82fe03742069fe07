using ArdynEngine;

// The orthographic match camera: follows a part of the ball's x, and zooms in
// on the ball during a goal's slow motion.
public class MatchCamera : MonoBehaviour
{
    public Transform ballTransform;
    public Transform ownTransform;
    public new Camera camera;
    public float baseSize;
    public float baseHeight;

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
        float sizeRate, divisor, followRate;
        bool matchOver = GamePrefs.Get(GamePrefs.MatchOver) == 1;
        if (Time.timeScale == slowMotionScale && !matchOver)
        {
            targetSize = baseSize - 0.7f;
            sizeRate = 20.0f;
            divisor = 4.0f;
            followRate = 13.0f;
        }
        else if (matchOver)
        {
            sizeRate = 10.0f;
            divisor = 7.0f;
            followRate = 10.0f;
        }
        else
        {
            sizeRate = 1.0f;
            divisor = 9.0f;
            followRate = 10.0f;
        }
        float dt = Time.deltaTime;
        Vector3 target = new Vector3(ballTransform.position.x / divisor, baseHeight, -10.0f);
        ownTransform.position = Vector3.Lerp(ownTransform.position, target, followRate * dt);
        camera.orthographicSize = Mathf.Lerp(camera.orthographicSize, targetSize, sizeRate * dt);
    }
}
