using System;

// How the game uses a name of Roles, which is what the roles lint checks of
// it in the built scenes.
public enum RoleKind
{
    // GameObject.Find looks it up: an active object of that name in the scene.
    Found,
    // Transform.Find looks it up below another object: a child of that name.
    Child,
    // Compared with an object's own name: an object of that name in the scene.
    Named,
    // Compared with objects' names, but no scene needs one.
    Optional,
    // A tag: defined, and carried by objects of the scene.
    Tag,
    // A scene of the build settings.
    Scene,
    // A method name that UI items send to their targets.
    Message,
    // A resource path that loads.
    Resource,
    // A sprite of one of the sprite collections.
    Sprite,
    // The first part of sprite names of a collection.
    SpritePrefix,
    // A sorting layer of the tag manager.
    SortingLayer,
    // An animator state of the scenes' controllers.
    AnimatorState,
    // Shown to the player, or an address: nothing to find.
    Text,
}

[AttributeUsage(AttributeTargets.Field)]
public sealed class RoleAttribute : Attribute
{
    public readonly RoleKind kind;
    // The scene where the name is looked up, for the kinds found in scenes.
    public readonly string scene;

    public RoleAttribute(RoleKind kind) { this.kind = kind; }
    public RoleAttribute(RoleKind kind, string scene)
    {
        this.kind = kind;
        this.scene = scene;
    }
}
