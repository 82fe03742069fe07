using ArdynEngine;

// A wall at one end of the field that stands only once the match is over.
// In play the out zones beyond it end the round; after the match nothing
// ends it any more, and the ball and the players, still moving in the slow
// motion behind the result, would leave the field and fall off the floor.
public class FieldWall : MonoBehaviour
{
    public Collider2D wall;

    void Start()
    {
        wall = GetComponent<Collider2D>();
        wall.enabled = GamePrefs.Get(GamePrefs.MatchOver) == 1;
    }

    void FixedUpdate()
    {
        if (!wall.enabled && GamePrefs.Get(GamePrefs.MatchOver) == 1)
            wall.enabled = true;
    }
}
