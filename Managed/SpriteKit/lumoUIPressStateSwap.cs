using System;
using ArdynEngine;

// Shows an up object, or a down object while its item is pressed.
public class lumoUIPressStateSwap : lumoUIItemControl
{
    public GameObject upStateObject;
    public GameObject downStateObject;
    public bool alsoOnRelease;
    [NonSerialized] bool isDown;

    public bool AlsoOnRelease { get { return alsoOnRelease; } set { alsoOnRelease = value; } }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        uiItem.Pressed += Down;
        if (alsoOnRelease)
            uiItem.Released += Up;
        uiItem.Unpressed += Up;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.Pressed -= Down;
        uiItem.Released -= Up;
        uiItem.Unpressed -= Up;
    }

    void Start()
    {
        ApplyState();
    }

    public void ApplyState()
    {
        SetObjectActiveIfPresent(upStateObject, !isDown);
        SetObjectActiveIfPresent(downStateObject, isDown);
    }

    void Down()
    {
        isDown = true;
        ApplyState();
    }

    void Up()
    {
        isDown = false;
        ApplyState();
    }
}
