using ArdynEngine;

// A match player: a ragdoll with an on-screen button, readiness for a new
// match, the long-legs modifier and a jump cooldown.
public class PlayerBody : RagdollBody
{
    public static int jumpCooldownSteps = 10;

    public bool ballInReach;
    public int jumpCooldown;
    public JointAngleLimits2D backLegLimits;
    public GameObject normalVisual;
    public GameObject pressedVisual;

    protected override bool IsDemo { get { return false; } }

    protected override void SetUpButton()
    {
        string button;
        if (GamePrefs.Get(GamePrefs.TwoPerSide) == 0)
            button = isSideA ? Roles.singleButtonNameA : Roles.singleButtonNameB;
        else if (isSideA)
            button = isSecondPlayer ? Roles.buttonNameA2 : Roles.buttonNameA1;
        else
            button = isSecondPlayer ? Roles.buttonNameB2 : Roles.buttonNameB1;
        GameObject buttonObject = GameObject.Find(button);
        if (buttonObject == null)
            return;
        Transform normal = buttonObject.transform.Find(Roles.normalVisualName);
        Transform pressed = buttonObject.transform.Find(Roles.pressedVisualName);
        normalVisual = normal != null ? normal.gameObject : null;
        pressedVisual = pressed != null ? pressed.gameObject : null;
        ShowPressed(false);
    }

    protected override void ShowPressed(bool pressed)
    {
        if (normalVisual != null)
            normalVisual.SetActive(!pressed);
        if (pressedVisual != null)
            pressedVisual.SetActive(pressed);
    }

    protected override bool ComputerControlled()
    {
        return !isSideA && GamePrefs.Get(GamePrefs.VersusComputer) == 1;
    }

    protected override void SetUpLongLegs()
    {
        if (GamePrefs.Get(GamePrefs.LongLegs) == 1)
        {
            backLegLimits = backLegJoint.limits;
            if (Mathf.Abs(backLegLimits.upperAngle) == 6.0f)
                backLegLimits.upperAngle *= 10.0f;
            else if (Mathf.Abs(backLegLimits.lowerAngle) == 6.0f)
                backLegLimits.lowerAngle *= 10.0f;
            backLegJoint.limits = backLegLimits;
            backLegPressSpeed = 700.0f;
            bodyCollider.size = new Vector2(0.3f, 0.6520675f);
            bodyCollider.center = new Vector2(0.0f, -0.02603376f);
            return;
        }
        HideChild(ownTransform.Find(Roles.lowerLegPartNameA), Roles.longLegVisualName);
        HideChild(ownTransform.Find(Roles.lowerLegPartNameB), Roles.longLegVisualName);
        HideChild(bodyTransform, Roles.longBodyVisualName);
    }

    static void HideChild(Transform parent, string name)
    {
        Transform child = parent != null ? parent.Find(name) : null;
        if (child != null)
            child.gameObject.SetActive(false);
    }

    string OwnReadyKey()
    {
        if (isSideA)
            return isSecondPlayer ? GamePrefs.ReadyA2 : GamePrefs.ReadyA1;
        return isSecondPlayer ? GamePrefs.ReadyB2 : GamePrefs.ReadyB1;
    }

    static void SetWhenZero(string key)
    {
        if (GamePrefs.Get(key) == 0)
            GamePrefs.Set(key, 1);
    }

    // A side is ready once it has pressed since the new match began; with two
    // players a side, once both have.
    protected override void PressReadiness()
    {
        if (GamePrefs.Get(GamePrefs.ReadyA) != 0 && GamePrefs.Get(GamePrefs.ReadyB) != 0)
            return;
        if (GamePrefs.Get(GamePrefs.TwoPerSide) != 1)
        {
            SetWhenZero(isSideA ? GamePrefs.ReadyA : GamePrefs.ReadyB);
            return;
        }
        SetWhenZero(OwnReadyKey());
        if (GamePrefs.Get(GamePrefs.ReadyB1) == 1 && GamePrefs.Get(GamePrefs.ReadyB2) == 1)
            GamePrefs.Set(GamePrefs.ReadyB, 1);
        if (GamePrefs.Get(GamePrefs.ReadyA1) == 1 && GamePrefs.Get(GamePrefs.ReadyA2) == 1)
            GamePrefs.Set(GamePrefs.ReadyA, 1);
    }

    protected override bool JumpAllowed() { return jumpCooldown <= 0; }

    protected override void AfterJump() { jumpCooldown = jumpCooldownSteps; }

    protected override void CountDownCooldown()
    {
        if (jumpCooldown > 0)
            jumpCooldown -= 1;
    }
}
