using ArdynEngine;

// Finds the active ball variant: the ball object by name, its Ball, and that
// ball's variant transform (null until the ball has started).
public static class BallFinder
{
    public static Transform Find()
    {
        GameObject ballObject = GameObject.Find(Roles.ballObjectName);
        Ball ball = ballObject != null ? ballObject.GetComponent<Ball>() : null;
        return ball != null ? ball.variantTransform : null;
    }
}
