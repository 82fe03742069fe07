using ArdynEngine;

// On each ball variant: who touched the ball last, whether a side touches it
// now, which material it has, and the out zones.
public class BallContactSensor : MonoBehaviour
{
    public Ball ball;

    void Start()
    {
        ball = transform.parent.GetComponent<Ball>();
    }

    void OnCollisionEnter2D(Collision2D collision)
    {
        if (Time.timeScale != 0.1f)
            SoundManager.PlayBump(ball.ballRigidbody.velocity.SquaredLength(), ball.transform.position);
        string partner = collision.transform.tag;
        Collider2D own = GetComponent<Collider2D>();
        if (partner == ball.sideATag)
        {
            GamePrefs.Set(GamePrefs.LastTouchSide, 1);
            ball.touchingSideA = true;
            ball.Touched();
            own.sharedMaterial = ball.playerContactMaterial;
        }
        else if (partner == ball.sideBTag)
        {
            GamePrefs.Set(GamePrefs.LastTouchSide, 0);
            ball.touchingSideB = true;
            ball.Touched();
            own.sharedMaterial = ball.playerContactMaterial;
        }
        else
            own.sharedMaterial = ball.ownMaterial;
    }

    void OnCollisionExit2D(Collision2D collision)
    {
        string partner = collision.transform.tag;
        if (partner == ball.sideATag)
            ball.touchingSideA = false;
        else if (partner == ball.sideBTag)
            ball.touchingSideB = false;
    }

    void OnTriggerEnter2D(Collider2D other)
    {
        if (other.tag != ball.outZoneTag || GamePrefs.Get(GamePrefs.BallOut) == 1 ||
            GamePrefs.Get(GamePrefs.MatchOver) == 1 || Goal.MatchDecided)
            return;
        Roles.SetActive(ball.outMarker, true);
        ball.CallOut();
    }
}
