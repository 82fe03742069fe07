using ArdynEngine;

// A player's random look: the hair sprite, the skin colour and the hair
// colour, drawn from the player's random stream.
public struct PlayerLook
{
    public int hairNumber;
    public int lookClass;
    public Color32 skin;
    public Color32 hair;
    public bool rareSkin;

    // The drawn numbers' names are written out: formatting the number would
    // compile the class library's integer formatting in the first level.
    public string HairSpriteName
    {
        get
        {
            switch (hairNumber)
            {
                case 1: return Roles.hairSpritePrefix + "1";
                case 2: return Roles.hairSpritePrefix + "2";
                case 3: return Roles.hairSpritePrefix + "3";
                case 4: return Roles.hairSpritePrefix + "4";
                case 5: return Roles.hairSpritePrefix + "5";
                case 6: return Roles.hairSpritePrefix + "6";
                case 7: return Roles.hairSpritePrefix + "7";
                case 8: return Roles.hairSpritePrefix + "8";
                case 9: return Roles.hairSpritePrefix + "9";
                case 10: return Roles.hairSpritePrefix + "10";
                case 11: return Roles.hairSpritePrefix + "11";
                default: return Roles.hairSpritePrefix + hairNumber;
            }
        }
    }

    static Color32 Rgb(int r, int g, int b) { return new Color32((byte)r, (byte)g, (byte)b, 255); }

    // The hair colour every look starts from.
    public static readonly Color32 BaseHair = Rgb(72, 55, 40);

    // Draws, in this order: the hair number (1..11), the look class (0..16
    // with the first standing modifier, else 0..5), the hair-colour value and
    // the rare-skin value.
    public static PlayerLook Draw(bool standingModifierA, bool demo, RandomStream draws)
    {
        int hairNumber = draws.Range(1, 12);
        int lookClass = draws.Range(0, standingModifierA ? 17 : 6);
        float v = draws.Value();
        float rare = draws.Value();
        return Choose(hairNumber, lookClass, v, rare, demo);
    }

    // The look those draws give; a demo body has its own two skin colours.
    public static PlayerLook Choose(int hairNumber, int lookClass, float v, float rare, bool demo)
    {
        PlayerLook look = new PlayerLook();
        look.hairNumber = hairNumber;
        look.lookClass = lookClass;
        look.hair = BaseHair;
        if (lookClass <= 1)
        {
            look.skin = demo ? Rgb(246, 224, 188) : Rgb(247, 225, 189);
            look.hair = FairHair(v, look.hair);
        }
        else if (lookClass == 2)
        {
            look.skin = Rgb(237, 183, 111);
            look.hair = FairHair(v, look.hair);
        }
        else if (lookClass == 3)
        {
            look.skin = Rgb(244, 198, 143);
            if (v < 0.33f)
                look.hair = Rgb(121, 95, 51);
            else if (v < 0.66f)
                look.hair = Rgb(144, 115, 36);
            else
                look.hair = Rgb(118, 72, 45);
        }
        else if (lookClass == 4)
        {
            look.skin = Rgb(212, 164, 121);
            if (v < 0.2f)
                look.hair = Rgb(163, 125, 59);
        }
        else
        {
            look.skin = demo ? Rgb(143, 111, 70) : Rgb(144, 107, 60);
            if (v < 0.02f)
                look.hair = Rgb(163, 125, 59);
        }
        if (rare < 0.0001f)
        {
            look.skin = Rgb(149, 191, 74);
            look.rareSkin = true;
        }
        return look;
    }

    static Color32 FairHair(float v, Color32 unchanged)
    {
        if (v < 0.25f)
            return Rgb(121, 95, 51);
        if (v < 0.5f)
            return Rgb(165, 115, 59);
        if (v < 0.75f)
            return Rgb(118, 72, 45);
        return Rgb(246, 215, 81);
    }

    // The kit's colour of an 8-bit colour: each channel n / 255.
    public static Color ToColor(Color32 c)
    {
        return new Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
}
