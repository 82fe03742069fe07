#pragma once

// The one path by which engine objects are destroyed at once: a plain object
// (asset, manager), a component, or a game object with its whole transform
// subtree. Refusals are logged as errors and leave the object as it was.

class Object;
namespace Ardyn
{
class GameObject;
}

// Null does nothing. Scripts' DestroyImmediate passes false; callers that
// must take a component off whatever depends on it pass true.
void DestroyObjectImmediate(Object* object, bool skipRemovalCheck = false);

// Destroys the game object and everything below it without the refusals of
// DestroyObjectImmediate: every game object of the subtree is announced
// (parents first) before any object is freed, then all are freed together,
// children first.
void DestroyGameObjectHierarchy(Ardyn::GameObject& gameObject);

// Frees the live objects among the IDs in one batch, without announcing them
// (unused-asset collection). IDs that are gone are skipped.
void DestroyObjectsByInstanceIDs(const int* instanceIDs, int count);

// Objects to free together; slots may be null.
struct DestroyList
{
    int count;
    int capacity;
    Object** objects;
};
// Sizes the list for capacity objects.
void CreateDestroyList(DestroyList& list, int capacity);
// Under one hold of the object-table lock, unregisters and frees every
// object in list order, then frees the list.
void DeleteObjectBatch(DestroyList& list);
