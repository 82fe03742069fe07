#include "Tests/Graphics/TextureTestSupport.h"

namespace TextureTests
{
void ObjectDeleter::operator()(Object* object) const
{
    DeleteObject(object);
}

ObjectPtr<Texture2D> MakeTexture2D()
{
    Object* object = Object::CreateObjectByClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return ObjectPtr<Texture2D>(static_cast<Texture2D*>(object));
}
} // namespace TextureTests
