#include "Runtime/Serialize/SerializeClasses.h"

#include "Runtime/Serialize/PreloadData.h"
#include "Runtime/Serialize/ResourceManager.h"
#include "Runtime/Serialize/TextAsset.h"

void RegisterSerializeClasses()
{
    PreloadData::RegisterKeptClass();
    ResourceManager::RegisterKeptClass();
    TextAsset::RegisterKeptClass();
}
