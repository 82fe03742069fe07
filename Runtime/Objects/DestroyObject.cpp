#include "Runtime/Objects/DestroyObject.h"

#include "Runtime/Objects/Object.h"

void DestroyObjectImmediate(Object* object, bool allowDestroyingAssets)
{
    DeleteObject(object);
}
