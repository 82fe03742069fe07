// The literal names, tags and prefixes of the game's scenes that the scripts
// find things by, and the texts they show. Each says how the game uses it
// (RoleAttribute), which the roles lint checks against the built scenes; a
// name without its use fails the lint.
public static class Roles
{
    // Player objects; a body belongs to side A by its name.
    [Role(RoleKind.Found, matchSceneName)]
    public const string sideAFirstPlayerName = "PlayerA1";
    [Role(RoleKind.Found, matchSceneName)]
    public const string sideASecondPlayerName = "PlayerA2";
    [Role(RoleKind.Optional)]
    public const string sideAThirdPlayerName = "PlayerA3";
    [Role(RoleKind.Found, matchSceneName)]
    public const string sideBFirstPlayerName = "PlayerB1";
    [Role(RoleKind.Found, matchSceneName)]
    public const string sideBSecondPlayerName = "PlayerB2";

    // The on-screen buttons and their two visuals.
    [Role(RoleKind.Found, matchSceneName)]
    public const string singleButtonNameA = "ButtonA";
    [Role(RoleKind.Found, matchSceneName)]
    public const string singleButtonNameB = "ButtonB";
    [Role(RoleKind.Found, matchSceneName)]
    public const string buttonNameA1 = "ButtonA1";
    [Role(RoleKind.Found, matchSceneName)]
    public const string buttonNameA2 = "ButtonA2";
    [Role(RoleKind.Found, matchSceneName)]
    public const string buttonNameB1 = "ButtonB1";
    [Role(RoleKind.Found, matchSceneName)]
    public const string buttonNameB2 = "ButtonB2";
    [Role(RoleKind.Child, matchSceneName)]
    public const string normalVisualName = "Normal";
    [Role(RoleKind.Child, matchSceneName)]
    public const string pressedVisualName = "Pressed";

    // Parts of a player.
    [Role(RoleKind.Child, matchSceneName)]
    public const string bodyPartName = "Body";
    [Role(RoleKind.Child, matchSceneName)]
    public const string headPartName = "Head";
    [Role(RoleKind.Child, matchSceneName)]
    public const string frontLegPartName = "FrontLeg";
    [Role(RoleKind.Child, matchSceneName)]
    public const string backLegPartName = "BackLeg";
    [Role(RoleKind.Child, matchSceneName)]
    public const string lowerLegPartNameA = "LowerLegA";
    [Role(RoleKind.Child, matchSceneName)]
    public const string lowerLegPartNameB = "LowerLegB";
    [Role(RoleKind.Child, matchSceneName)]
    public const string headMountName = "HeadMount";
    [Role(RoleKind.Child, matchSceneName)]
    public const string longLegVisualName = "LongLeg";
    [Role(RoleKind.Child, matchSceneName)]
    public const string longBodyVisualName = "LongBody";
    [Role(RoleKind.Child, matchSceneName)]
    public const string hairSpriteName = "Hair";
    [Role(RoleKind.SpritePrefix)]
    public const string hairSpritePrefix = "hair";

    // Tags.
    [Role(RoleKind.Tag)]
    public const string skinTagA1 = "SkinA1";
    [Role(RoleKind.Tag)]
    public const string skinTagA2 = "SkinA2";
    [Role(RoleKind.Tag)]
    public const string skinTagB1 = "SkinB1";
    [Role(RoleKind.Tag)]
    public const string skinTagB2 = "SkinB2";
    [Role(RoleKind.Tag)]
    public const string ballTag = "Ball";
    [Role(RoleKind.Tag)]
    public const string groundTag = "Ground";
    [Role(RoleKind.Tag)]
    public const string sideATag = "SideA";
    [Role(RoleKind.Tag)]
    public const string sideBTag = "SideB";
    [Role(RoleKind.Tag)]
    public const string outZoneTag = "OutZone";

    // The team input object of side A.
    [Role(RoleKind.Named, matchSceneName)]
    public const string sideATeamName = "TeamA";

    // The ball, its variants and the kickoff.
    [Role(RoleKind.Found, matchSceneName)]
    public const string kickoffSpotNameA = "KickoffSpotA";
    [Role(RoleKind.Found, matchSceneName)]
    public const string kickoffSpotNameB = "KickoffSpotB";
    [Role(RoleKind.Child, matchSceneName)]
    public const string ballVariantName0 = "BallVariant0";
    [Role(RoleKind.Child, matchSceneName)]
    public const string ballVariantName1 = "BallVariant1";
    [Role(RoleKind.Child, matchSceneName)]
    public const string ballVariantName2 = "BallVariant2";
    [Role(RoleKind.Child, matchSceneName)]
    public const string ballVisualName = "Visual";
    [Role(RoleKind.Found, matchSceneName)]
    public const string waitPromptName = "WaitPrompt";
    [Role(RoleKind.Found, matchSceneName)]
    public const string nextRoundBannerName = "NextRoundBanner";
    [Role(RoleKind.Found, matchSceneName)]
    public const string newMatchBannerName = "NewMatchBanner";
    [Role(RoleKind.Found, matchSceneName)]
    public const string endlessMatchBannerName = "EndlessMatchBanner";
    [Role(RoleKind.Found, matchSceneName)]
    public const string outMarkerName = "OutMarker";
    [Role(RoleKind.Scene)]
    public const string matchSceneName = "Match";

    // Goals and the match's end.
    [Role(RoleKind.Named, matchSceneName)]
    public const string firstScoreGoalNameA = "GoalFirstA";
    [Role(RoleKind.Optional)]
    public const string firstScoreGoalNameB = "GoalFirstB";
    [Role(RoleKind.Found, matchSceneName)]
    public const string firstScoreCelebrationName = "CelebrationFirst";
    [Role(RoleKind.Found, matchSceneName)]
    public const string secondScoreCelebrationName = "CelebrationSecond";
    [Role(RoleKind.Found, matchSceneName)]
    public const string scoreTextName = "ScoreText";
    [Role(RoleKind.Child, matchSceneName)]
    public const string replayHintName = "ReplayHint";
    // The object that carries the replay hint behaviour, above its hint.
    [Role(RoleKind.Found, matchSceneName)]
    public const string replayHintDisplayName = "ReplayHint Display";
    [Role(RoleKind.Child, matchSceneName)]
    public const string winnerBannerSecondName = "WinnerSecond";
    [Role(RoleKind.Child, matchSceneName)]
    public const string winnerBannerFirstName = "WinnerFirst";
    [Role(RoleKind.Child, matchSceneName)]
    public const string resultPanelName = "ResultPanel";
    [Role(RoleKind.Child, matchSceneName)]
    public const string shutOutName = "ShutOut";

    // The scene's displays.
    [Role(RoleKind.Text)]
    public const string scorePrefixText = "Score ";
    [Role(RoleKind.Text)]
    public const string scoreSeparatorText = " - ";
    [Role(RoleKind.Child, matchSceneName)]
    public const string platformControlsName = "PlatformControls";
    [Role(RoleKind.Child, matchSceneName)]
    public const string otherControlsName = "OtherControls";
    [Role(RoleKind.Child, matchSceneName)]
    public const string singleVersusComputerName = "SingleVersusComputer";
    [Role(RoleKind.Child, matchSceneName)]
    public const string singleTwoHumansName = "SingleTwoHumans";
    [Role(RoleKind.Child, matchSceneName)]
    public const string pairsVersusComputerName = "PairsVersusComputer";
    [Role(RoleKind.Child, matchSceneName)]
    public const string pairsTwoHumansName = "PairsTwoHumans";
    [Role(RoleKind.Child, matchSceneName)]
    public const string plainVisualName = "Plain";
    [Role(RoleKind.SortingLayer)]
    public const string frontSortingLayerName = "Front";

    // The round set-up: the two control layouts, the ground variants, and the
    // modifier text's separator, prefix and labels.
    [Role(RoleKind.Found, matchSceneName)]
    public const string singleLayoutName = "SingleLayout";
    [Role(RoleKind.Found, matchSceneName)]
    public const string twoPerSideLayoutName = "PairsLayout";
    [Role(RoleKind.Child, matchSceneName)]
    public const string groundVisualName1 = "Ground1";
    [Role(RoleKind.Child, matchSceneName)]
    public const string groundVisualName2 = "Ground2";
    [Role(RoleKind.Text)]
    public const string modifierSeparator = ", ";
    [Role(RoleKind.Text)]
    public const string modifierPrefix = "+ ";
    [Role(RoleKind.Text)]
    public const string labelGround2 = "Sand pitch";
    [Role(RoleKind.Text)]
    public const string labelLongLegs = "Long legs";
    [Role(RoleKind.Text)]
    public const string labelStandingB = "Slow ball";
    [Role(RoleKind.Text)]
    public const string labelStandingA = "Fast ball";
    [Role(RoleKind.Text)]
    public const string labelVisualA = "Night";
    [Role(RoleKind.Text)]
    public const string labelVisualB = "Snow";
    [Role(RoleKind.Text)]
    public const string labelBall1 = "Heavy ball";
    [Role(RoleKind.Text)]
    public const string labelBall2 = "Beach ball";
    [Role(RoleKind.Text)]
    public const string labelBody = "Headless";

    // The match camera and the screen placement.
    [Role(RoleKind.Found, matchSceneName)]
    public const string ballObjectName = ballTag;
    [Role(RoleKind.Child, matchSceneName)]
    public const string hintName = "Hint";
    [Role(RoleKind.Child, matchSceneName)]
    public const string readyMarkName = "ReadyMark";
    [Role(RoleKind.Child, matchSceneName)]
    public const string markerName = "Marker";
    [Role(RoleKind.Sprite)]
    public const string buttonSpriteTabletNormalA = "buttonA_tablet";
    [Role(RoleKind.Sprite)]
    public const string buttonSpriteTabletPressedA = "buttonA_tablet_pressed";
    [Role(RoleKind.Sprite)]
    public const string buttonSpriteNormalA = "buttonA";
    [Role(RoleKind.Sprite)]
    public const string buttonSpritePressedA = "buttonA_pressed";
    [Role(RoleKind.Sprite)]
    public const string buttonSpriteTabletNormalB = "buttonB_tablet";
    [Role(RoleKind.Sprite)]
    public const string buttonSpriteTabletPressedB = "buttonB_tablet_pressed";
    [Role(RoleKind.Sprite)]
    public const string buttonSpriteNormalB = "buttonB";
    [Role(RoleKind.Sprite)]
    public const string buttonSpritePressedB = "buttonB_pressed";

    // Props.
    [Role(RoleKind.Tag)]
    public const string floorTag = groundTag;
    [Role(RoleKind.Child, matchSceneName)]
    public const string siblingName = "Anchor";
    [Role(RoleKind.Child, matchSceneName)]
    public const string knockAnimatorChildName = "Wobble";
    [Role(RoleKind.AnimatorState)]
    public const string randomAnimationStateName = "Idle";
    [Role(RoleKind.AnimatorState)]
    public const string newMatchStateName = "Intro";

    // The menus: the mode button that starts a match against the computer,
    // the menu scene, the four visuals of a setting toggle, the states the
    // animator buttons play, and the addresses the links open.
    [Role(RoleKind.Named, menuSceneName)]
    public const string versusComputerButtonName = "VersusComputerButton";
    [Role(RoleKind.Scene)]
    public const string menuSceneName = "Menu";
    [Role(RoleKind.Child, menuSceneName)]
    public const string onVisualName = "On";
    [Role(RoleKind.Child, menuSceneName)]
    public const string onPressedVisualName = "OnPressed";
    [Role(RoleKind.Child, menuSceneName)]
    public const string offVisualName = "Off";
    [Role(RoleKind.Child, menuSceneName)]
    public const string offPressedVisualName = "OffPressed";
    [Role(RoleKind.AnimatorState)]
    public const string animatorStateNameA = "ShowCredits";
    [Role(RoleKind.AnimatorState)]
    public const string animatorStateNameB = "ShowMenu";
    [Role(RoleKind.Text)]
    public const string webAddressA = "https://ardyn.example/soccer";
    [Role(RoleKind.Text)]
    public const string webAddressB = "https://ardyn.example/soccer/more";
    [Role(RoleKind.Text)]
    public const string promoAddressA = "https://ardyn.example/promo/first";
    [Role(RoleKind.Text)]
    public const string promoAddressB = "https://ardyn.example/promo/second";

    // The handlers of the player buttons' messages, on the side's TeamInput.
    [Role(RoleKind.Message)]
    public const string pressBothMessage = "PressBoth";
    [Role(RoleKind.Message)]
    public const string releaseBothMessage = "ReleaseBoth";
    [Role(RoleKind.Message)]
    public const string pressFirstMessage = "PressFirst";
    [Role(RoleKind.Message)]
    public const string releaseFirstMessage = "ReleaseFirst";
    [Role(RoleKind.Message)]
    public const string pressSecondMessage = "PressSecond";
    [Role(RoleKind.Message)]
    public const string releaseSecondMessage = "ReleaseSecond";
    // The menu controls' handlers, on the control an item below it targets.
    [Role(RoleKind.Message)]
    public const string controlPressMessage = "Press";
    [Role(RoleKind.Message)]
    public const string controlReleaseMessage = "Release";
    [Role(RoleKind.Message)]
    public const string controlClickMessage = "Click";

    // The sound manager's clip resource of every slot; slot 12 has none, so a
    // kick drawn on it is silent.
    [Role(RoleKind.Resource)]
    public static readonly string[] soundClipNames = {
        "Sounds/jump", "Sounds/bump1", "Sounds/bump2", "Sounds/bump3", "Sounds/grunt", "Sounds/ballout",
        "Sounds/music", "Sounds/cheer", "Sounds/newmatch", "Sounds/kick1", "Sounds/kick2", "Sounds/kick3",
        null, "Sounds/start", "Sounds/kickoff", "Sounds/buttonpress", "Sounds/buttonrelease",
        "Sounds/winsecond", "Sounds/winfirst", "Sounds/countdown2", "Sounds/countdown1", "Sounds/shutout",
        "Sounds/cheer2", "Sounds/cheer3", "Sounds/cheer4", "Sounds/cheer5",
    };

    // Shows or hides an object that may be missing.
    public static void SetActive(ArdynEngine.GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    // The child of that name, or null.
    public static ArdynEngine.GameObject Child(ArdynEngine.Transform parent, string name)
    {
        ArdynEngine.Transform child = parent != null ? parent.Find(name) : null;
        return child != null ? child.gameObject : null;
    }

    public static ArdynEngine.GameObject Find(string name) { return ArdynEngine.GameObject.Find(name); }

    public static bool IsSideAName(string name)
    {
        return name == sideAFirstPlayerName || name == sideASecondPlayerName || name == sideAThirdPlayerName;
    }

    public static bool IsSecondPlayerName(string name)
    {
        return name == sideASecondPlayerName || name == sideBSecondPlayerName;
    }
}
