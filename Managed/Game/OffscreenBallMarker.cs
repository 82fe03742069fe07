using ArdynEngine;

// Shows where the ball is while it flies above the top of the view.
public class OffscreenBallMarker : MonoBehaviour
{
    public Transform ownTransform;
    public Transform ballTransform;
    public GameObject marker;
    public float heightLimit;

    void Start()
    {
        ownTransform = transform;
        ballTransform = BallFinder.Find();
        marker = Roles.Child(ownTransform, Roles.markerName);
        heightLimit = 6.2f;
        // A phone's view is lower than a tablet's.
        if (GamePrefs.Get(GamePrefs.PlatformFlag) == 1 && GamePrefs.Get(GamePrefs.TabletScreen) != 1)
            heightLimit -= 0.2f;
    }

    void Update()
    {
        if (ballTransform == null)
        {
            ballTransform = BallFinder.Find();
            return;
        }
        Vector3 ball = ballTransform.position;
        if (ball.y > heightLimit)
        {
            Roles.SetActive(marker, true);
            ownTransform.position = new Vector3(ball.x, ownTransform.position.y, 0.0f);
        }
        else
        {
            Roles.SetActive(marker, false);
        }
    }
}
