using ArdynEngine;

// What a match player and a demo player share: a loose ragdoll of 2D bodies
// whose four leg hinges are driven by one on/off input, with a jump, a short
// air phase and a random look. PlayerBody and DemoPlayerBody differ only in
// the hooks below.
public abstract class RagdollBody : MonoBehaviour
{
    public static float airTimerStart = 3.0f;

    public Transform ownTransform;
    public Transform bodyTransform;
    public Rigidbody2D bodyRigidbody;
    public BoxCollider2D bodyCollider;
    public Rigidbody2D headRigidbody;
    public GameObject headMount;
    public HingeJoint2D frontLegJoint;
    public HingeJoint2D backLegJoint;
    public HingeJoint2D lowerLegJointA;
    public HingeJoint2D lowerLegJointB;
    public HingeJoint2D headJoint;

    public bool isSideA;
    public bool isSecondPlayer;
    public bool isComputer;
    public float direction;
    public float strongJumpForce = 495.0f;
    public float normalJumpForce = 375.0f;
    public float airTimer = airTimerStart;
    public float groundedComHeight = -1.6f;
    public float airborneComHeight = -0.2f;
    public bool grounded;
    public bool jumped;
    public bool weakJumpDone;
    public bool pressSoundDone;
    // Game time of the last press (negative: none yet): a side whose
    // players press is one that plays. Not a field of the scenes' data.
    float pressedAt = -1.0f;
    public float LastPressAt { get { return pressedAt; } }
    public bool canJump = true;
    public JointMotor2D frontLegMotor;
    public JointMotor2D backLegMotor;
    public JointMotor2D lowerLegMotorA;
    public JointMotor2D lowerLegMotorB;
    public float backLegPressSpeed = 300.0f;

    // The look drawn at start.
    public PlayerLook look;

    protected abstract bool IsDemo { get; }
    // The look, lift and spin draws: the engine's generator in the match.
    protected virtual RandomStream Draws { get { return RandomStream.Engine; } }
    // Step 2 of the set-up: the on-screen button of the player, if any.
    protected virtual void SetUpButton() {}
    protected abstract bool ComputerControlled();
    // Step 8: the long-legs modifier.
    protected virtual void SetUpLongLegs() {}
    protected virtual void PressReadiness() {}
    protected virtual void ShowPressed(bool pressed) {}
    protected virtual bool JumpAllowed() { return true; }
    protected virtual void AfterJump() {}
    protected virtual void CountDownCooldown() {}

    static HingeJoint2D JointOf(Transform part) { return part.GetComponent<HingeJoint2D>(); }

    protected void Start()
    {
        ownTransform = transform;
        string name = gameObject.name;
        isSideA = Roles.IsSideAName(name);
        isSecondPlayer = Roles.IsSecondPlayerName(name);
        direction = isSideA ? 1.0f : -1.0f;
        SetUpButton();

        bodyTransform = ownTransform.Find(Roles.bodyPartName);
        bodyCollider = bodyTransform.GetComponent<BoxCollider2D>();
        bodyRigidbody = bodyTransform.GetComponent<Rigidbody2D>();
        bodyRigidbody.mass = 45.0f;

        Transform head = ownTransform.Find(Roles.headPartName);
        headRigidbody = head.GetComponent<Rigidbody2D>();
        Transform mount = bodyTransform.Find(Roles.headMountName);
        headMount = mount != null ? mount.gameObject : null;
        frontLegJoint = JointOf(ownTransform.Find(Roles.frontLegPartName));
        backLegJoint = JointOf(ownTransform.Find(Roles.backLegPartName));
        lowerLegJointA = JointOf(ownTransform.Find(Roles.lowerLegPartNameA));
        lowerLegJointB = JointOf(ownTransform.Find(Roles.lowerLegPartNameB));
        headJoint = JointOf(head);
        // The back leg is driven with the front leg's maximum torque.
        frontLegMotor = frontLegJoint.motor;
        backLegMotor = frontLegJoint.motor;
        lowerLegMotorA = lowerLegJointA.motor;
        lowerLegMotorB = lowerLegJointB.motor;

        isComputer = ComputerControlled();

        groundedComHeight = -1.6f;
        airborneComHeight = -0.2f;
        if (GamePrefs.Get(GamePrefs.BodyModifier) == 1)
        {
            groundedComHeight *= 0.85f;
            airborneComHeight *= 0.85f;
        }

        RandomizeLook();
        SetUpLongLegs();

        ownTransform.position = ownTransform.position + Vector3.AxisY * (Draws.Value() / 2.0f);

        if (GamePrefs.Get(GamePrefs.BodyModifier) == 1)
        {
            head.gameObject.SetActive(false);
            if (headMount != null)
                headMount.SetActive(false);
        }

        if (GamePrefs.Get(GamePrefs.NewMatch) == 1)
        {
            if (isSideA)
            {
                GamePrefs.Set(GamePrefs.ReadyA, 0);
                GamePrefs.Set(GamePrefs.ReadyA1, 0);
                GamePrefs.Set(GamePrefs.ReadyA2, 0);
            }
            else
            {
                GamePrefs.Set(GamePrefs.ReadyB, 0);
                GamePrefs.Set(GamePrefs.ReadyB1, 0);
                GamePrefs.Set(GamePrefs.ReadyB2, 0);
            }
        }
        if (isComputer && GamePrefs.Get(GamePrefs.ReadyB) == 0)
            GamePrefs.Set(GamePrefs.ReadyB, 1);

        float spin = Draws.Range(2.0f, 3.0f);
        if (Draws.Value() < 0.5f)
            spin = -spin;
        bodyRigidbody.AddTorque(spin / Time.fixedDeltaTime, ForceMode2D.Force);
    }

    // The skin tag of this player's sprites.
    public string SkinTag()
    {
        if (isSideA)
            return isSecondPlayer ? Roles.skinTagA2 : Roles.skinTagA1;
        return isSecondPlayer ? Roles.skinTagB2 : Roles.skinTagB1;
    }

    public void RandomizeLook()
    {
        look = PlayerLook.Draw(GamePrefs.Get(GamePrefs.StandingModifierA) == 1, IsDemo, Draws);
        Transform head = ownTransform.Find(Roles.headPartName);
        Transform hair = head != null ? head.Find(Roles.hairSpriteName) : null;
        lumoBaseSprite hairSprite = hair != null ? hair.GetComponent<lumoBaseSprite>() : null;
        if (hairSprite != null)
        {
            hairSprite.SetSprite(look.HairSpriteName);
            hairSprite.color = PlayerLook.ToColor(PlayerLook.BaseHair);
            hairSprite.color = PlayerLook.ToColor(look.hair);
        }
        Color skin = PlayerLook.ToColor(look.skin);
        foreach (GameObject part in GameObject.FindGameObjectsWithTag(SkinTag()))
        {
            lumoBaseSprite sprite = part.GetComponent<lumoBaseSprite>();
            if (sprite != null)
                sprite.color = skin;
        }
    }

    static bool IsSlowMotion() { return Time.timeScale == 0.1f; }

    public void Press()
    {
        pressedAt = Time.time;
        PressReadiness();
        ShowPressed(true);

        frontLegMotor.motorSpeed = 800.0f * direction;
        frontLegJoint.motor = frontLegMotor;
        backLegMotor.motorSpeed = -backLegPressSpeed * direction;
        backLegJoint.motor = backLegMotor;
        lowerLegJointA.useMotor = true;
        lowerLegJointB.useMotor = true;
        lowerLegMotorB.motorSpeed = -400.0f * direction;
        lowerLegJointB.motor = lowerLegMotorB;
        lowerLegMotorA.motorSpeed = -400.0f * direction;
        lowerLegJointA.motor = lowerLegMotorA;

        if (!pressSoundDone && !IsSlowMotion())
        {
            SoundManager.PlayGrunt(Draws, ownTransform.position);
            SoundManager.PlayKick(Draws, ownTransform.position);
        }
        pressSoundDone = true;

        if (!jumped && grounded && canJump && JumpAllowed())
        {
            if (!IsSlowMotion())
                SoundManager.PlayJump(isSecondPlayer, Draws, ownTransform.position);
            float torque = isSideA ? -5.0f : 5.0f;
            airTimer = airTimerStart;
            Jump(true);
            bodyRigidbody.AddTorque(torque / Time.fixedDeltaTime, ForceMode2D.Force);
            grounded = false;
            jumped = true;
            AfterJump();
        }
        canJump = false;
    }

    // One jump impulse of d x F over the next step, d between the body's up
    // and the world's up.
    public void Jump(bool full)
    {
        float force = isSecondPlayer ? strongJumpForce : normalJumpForce;
        force *= full ? 0.75f : 0.25f;
        Vector3 d = (bodyTransform.GetWorldUp() * 1.3f + Vector3.AxisY * 1.2f) / 2.0f;
        Vector3 push = d * force / Time.fixedDeltaTime;
        bodyRigidbody.AddForce(new Vector2(push.x, push.y), ForceMode2D.Force);
    }

    public void Release()
    {
        jumped = false;
        weakJumpDone = false;
        canJump = true;
        pressSoundDone = false;
        ShowPressed(false);
        frontLegMotor.motorSpeed = -400.0f * direction;
        frontLegJoint.motor = frontLegMotor;
        backLegMotor.motorSpeed = 300.0f * direction;
        backLegJoint.motor = backLegMotor;
        lowerLegJointA.useMotor = false;
        lowerLegJointB.useMotor = false;
    }

    public void TickJumpTimer()
    {
        if (airTimer > 0.0f)
            airTimer -= 1.0f;
        else if (!weakJumpDone)
        {
            Jump(false);
            weakJumpDone = true;
        }
    }

    protected void FixedUpdate()
    {
        if (grounded && !jumped)
        {
            bodyRigidbody.centerOfMass = new Vector2(0.0f, groundedComHeight);
            bodyRigidbody.mass = 45.0f;
        }
        else if (jumped && !grounded)
            TickJumpTimer();
        if (!grounded)
        {
            bodyRigidbody.centerOfMass = new Vector2(0.0f, airborneComHeight);
            bodyRigidbody.mass = 30.0f;
        }
        CountDownCooldown();
    }
}
