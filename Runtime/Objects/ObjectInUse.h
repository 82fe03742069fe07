#pragma once

// Native code that goes on using an object after it has run script code on
// it (a camera across its own OnPreCull, OnPreRender and OnPostRender) holds
// the object in use for that time. A script's DestroyImmediate of such an
// object, or of a game object it is on or below, is put off to the end of
// the frame, as Destroy is, instead of freeing the object under that code.

class Object;

class ObjectInUseScope
{
public:
    explicit ObjectInUseScope(const Object& object);
    ~ObjectInUseScope();
    ObjectInUseScope(const ObjectInUseScope&) = delete;
    ObjectInUseScope& operator=(const ObjectInUseScope&) = delete;

private:
    bool m_Recorded;
};

// True when destroying the object now would free one held in use: the object
// itself, or for a game object, one of the components of it or of a game
// object below it.
bool IsObjectInUse(const Object& object);
