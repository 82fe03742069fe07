/*
 * Gives both cache base classes a default GetAddressOfMemory that logs an error and returns null,
 * for kinds without contiguous memory to offer.
 */
#include "Runtime/Core/Log.h"
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/CacheWriterBase.h"

unsigned char* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

unsigned char* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
