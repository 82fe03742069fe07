#include "Runtime/Serialize/SerializeClasses.h"

#include "Runtime/Serialize/MasterServerInterface.h"
#include "Runtime/Serialize/PreloadData.h"
#include "Runtime/Serialize/ResourceManager.h"

void RegisterSerializeClasses()
{
    PreloadData::RegisterKeptClass();
    ResourceManager::RegisterKeptClass();
    MasterServerInterface::RegisterKeptClass();
}
