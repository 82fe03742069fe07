// The literal names, tags and prefixes of the game's scenes that the scripts
// find things by.
public static class Roles
{
    // Player objects; a body belongs to side A by its name.
    public const string sideAFirstPlayerName = "PlayerA1";
    public const string sideASecondPlayerName = "PlayerA2";
    public const string sideAThirdPlayerName = "PlayerA3";
    public const string sideBFirstPlayerName = "PlayerB1";
    public const string sideBSecondPlayerName = "PlayerB2";

    // The on-screen buttons and their two visuals.
    public const string singleButtonNameA = "ButtonA";
    public const string singleButtonNameB = "ButtonB";
    public const string buttonNameA1 = "ButtonA1";
    public const string buttonNameA2 = "ButtonA2";
    public const string buttonNameB1 = "ButtonB1";
    public const string buttonNameB2 = "ButtonB2";
    public const string normalVisualName = "Normal";
    public const string pressedVisualName = "Pressed";

    // Parts of a player.
    public const string bodyPartName = "Body";
    public const string headPartName = "Head";
    public const string frontLegPartName = "FrontLeg";
    public const string backLegPartName = "BackLeg";
    public const string lowerLegPartNameA = "LowerLegA";
    public const string lowerLegPartNameB = "LowerLegB";
    public const string headMountName = "HeadMount";
    public const string longLegVisualName = "LongLeg";
    public const string longBodyVisualName = "LongBody";
    public const string hairSpriteName = "Hair";
    public const string hairSpritePrefix = "hair";

    // Tags.
    public const string skinTagA1 = "SkinA1";
    public const string skinTagA2 = "SkinA2";
    public const string skinTagB1 = "SkinB1";
    public const string skinTagB2 = "SkinB2";
    public const string ballTag = "Ball";
    public const string groundTag = "Ground";
    public const string sideATag = "SideA";
    public const string sideBTag = "SideB";
    public const string outZoneTag = "OutZone";

    // The team input object of side A.
    public const string sideATeamName = "TeamA";

    // The ball, its variants and the kickoff.
    public const string kickoffSpotNameA = "KickoffSpotA";
    public const string kickoffSpotNameB = "KickoffSpotB";
    public const string ballVariantName0 = "BallVariant0";
    public const string ballVariantName1 = "BallVariant1";
    public const string ballVariantName2 = "BallVariant2";
    public const string ballVisualName = "Visual";
    public const string waitPromptName = "WaitPrompt";
    public const string nextRoundBannerName = "NextRoundBanner";
    public const string newMatchBannerName = "NewMatchBanner";
    public const string endlessMatchBannerName = "EndlessMatchBanner";
    public const string outMarkerName = "OutMarker";
    public const string matchSceneName = "Match";

    // Goals and the match's end.
    public const string firstScoreGoalNameA = "GoalFirstA";
    public const string firstScoreGoalNameB = "GoalFirstB";
    public const string firstScoreCelebrationName = "CelebrationFirst";
    public const string secondScoreCelebrationName = "CelebrationSecond";
    public const string scoreTextName = "ScoreText";
    public const string replayHintName = "ReplayHint";
    // The object that carries the replay hint behaviour, above its hint.
    public const string replayHintDisplayName = "ReplayHint Display";
    public const string winnerBannerSecondName = "WinnerSecond";
    public const string winnerBannerFirstName = "WinnerFirst";
    public const string resultPanelName = "ResultPanel";
    public const string shutOutName = "ShutOut";

    // The scene's displays.
    public const string scorePrefixText = "Score ";
    public const string scoreSeparatorText = " - ";
    public const string platformControlsName = "PlatformControls";
    public const string otherControlsName = "OtherControls";
    public const string singleVersusComputerName = "SingleVersusComputer";
    public const string singleTwoHumansName = "SingleTwoHumans";
    public const string pairsVersusComputerName = "PairsVersusComputer";
    public const string pairsTwoHumansName = "PairsTwoHumans";
    public const string plainVisualName = "Plain";
    public const string frontSortingLayerName = "Front";

    // The round set-up: the two control layouts, the ground variants, and the
    // modifier text's separator, prefix and labels.
    public const string singleLayoutName = "SingleLayout";
    public const string twoPerSideLayoutName = "PairsLayout";
    public const string groundVisualName1 = "Ground1";
    public const string groundVisualName2 = "Ground2";
    public const string modifierSeparator = ", ";
    public const string modifierPrefix = "+ ";
    public const string labelGround2 = "Sand pitch";
    public const string labelLongLegs = "Long legs";
    public const string labelStandingB = "Slow ball";
    public const string labelStandingA = "Fast ball";
    public const string labelVisualA = "Night";
    public const string labelVisualB = "Snow";
    public const string labelBall1 = "Heavy ball";
    public const string labelBall2 = "Beach ball";
    public const string labelBody = "Headless";

    // The match camera and the screen placement.
    public const string ballObjectName = ballTag;
    public const string hintName = "Hint";
    public const string readyMarkName = "ReadyMark";
    public const string markerName = "Marker";
    public const string buttonSpriteTabletNormalA = "buttonA_tablet";
    public const string buttonSpriteTabletPressedA = "buttonA_tablet_pressed";
    public const string buttonSpriteNormalA = "buttonA";
    public const string buttonSpritePressedA = "buttonA_pressed";
    public const string buttonSpriteTabletNormalB = "buttonB_tablet";
    public const string buttonSpriteTabletPressedB = "buttonB_tablet_pressed";
    public const string buttonSpriteNormalB = "buttonB";
    public const string buttonSpritePressedB = "buttonB_pressed";

    // Props.
    public const string floorTag = groundTag;
    public const string siblingName = "Anchor";
    public const string knockAnimatorChildName = "Wobble";
    public const string randomAnimationStateName = "Idle";
    public const string newMatchStateName = "Intro";

    // The menus: the mode button that starts a match against the computer,
    // the menu scene, the four visuals of a setting toggle, the states the
    // animator buttons play, and the addresses the links open.
    public const string versusComputerButtonName = "VersusComputerButton";
    public const string menuSceneName = "Menu";
    public const string onVisualName = "On";
    public const string onPressedVisualName = "OnPressed";
    public const string offVisualName = "Off";
    public const string offPressedVisualName = "OffPressed";
    public const string animatorStateNameA = "ShowCredits";
    public const string animatorStateNameB = "ShowMenu";
    public const string webAddressA = "https://ardyn.example/soccer";
    public const string webAddressB = "https://ardyn.example/soccer/more";
    public const string promoAddressA = "https://ardyn.example/promo/first";
    public const string promoAddressB = "https://ardyn.example/promo/second";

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
