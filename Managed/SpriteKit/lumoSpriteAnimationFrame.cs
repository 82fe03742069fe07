using System;
using ArdynEngine;

// One frame of a sprite animation clip: the sprite it shows and, when
// raisesEvent is set, the event its animator raises on reaching it.
[Serializable]
public class lumoSpriteAnimationFrame
{
    public lumoSpriteCollectionData collection;
    public string eventText = "";
    public int spriteId;
    public bool raisesEvent;
    public int eventInteger;
    public float eventNumber;

    public void CopyFrom(lumoSpriteAnimationFrame source)
    {
        CopyFrom(source, true);
    }

    public void CopyFrom(lumoSpriteAnimationFrame source, bool copyEvent)
    {
        collection = source.collection;
        spriteId = source.spriteId;
        if (copyEvent)
            CopyEventFrom(source);
    }

    public void CopyEventFrom(lumoSpriteAnimationFrame source)
    {
        raisesEvent = source.raisesEvent;
        eventText = source.eventText;
        eventInteger = source.eventInteger;
        eventNumber = source.eventNumber;
    }

    public void ClearEvent()
    {
        raisesEvent = false;
        eventInteger = 0;
        eventNumber = 0f;
        eventText = "";
    }
}
