using System;
using ArdynEngine;

// A button of N states, one object shown per state; each click (or press)
// advances to the next state, wrapping to the first.
public class lumoUIMultiStateToggleButton : lumoUIItemControl
{
    public GameObject[] stateObjects = new GameObject[0];
    public string stateMessage = "";
    public bool advanceOnPress;
    public int stateIndex;

    public event Action<lumoUIMultiStateToggleButton> StateChanged;

    public int StateIndex { get { return stateIndex; } }

    int StateCount { get { return stateObjects != null ? stateObjects.Length : 0; } }

    // Past the end selects the last state; with no states the index is 0.
    public void SetStateIndex(int index)
    {
        if (index >= StateCount)
            index = StateCount - 1;
        if (index < 0)
            index = 0;
        if (index == stateIndex)
            return;
        stateIndex = index;
        ShowState();
        if (StateChanged != null)
            StateChanged(this);
        SendControlMessage(stateMessage, this);
    }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        if (advanceOnPress)
            uiItem.Pressed += Advance;
        else
            uiItem.Clicked += Advance;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.Pressed -= Advance;
        uiItem.Clicked -= Advance;
    }

    void Start()
    {
        ShowState();
    }

    void Advance()
    {
        SetStateIndex(stateIndex + 1 >= StateCount ? 0 : stateIndex + 1);
    }

    void ShowState()
    {
        for (int i = 0; i < StateCount; ++i)
        {
            GameObject state = stateObjects[i];
            if (state == null)
                continue;
            if (i != stateIndex && state.activeInHierarchy)
                state.SetActive(false);
            else if (i == stateIndex && !state.activeInHierarchy)
                state.SetActive(true);
        }
    }
}
