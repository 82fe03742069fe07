#pragma once

#include <type_traits>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/TransferFunctions.h"

template <class T>
Object* ProduceObject(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = NewWithLabel(sizeof(T), label, alignof(T), __FILE__, __LINE__);
    return new (memory) T(label, mode);
}

// The register callback of class T: its base first when the registry does not
// know it yet, then T itself.
template <class T>
void RegisterClassAndBase(ObjectFactory* factory, bool isAbstract)
{
    static_assert(T::kClassID >= 0 && T::kClassID < kClassIDMatrixSize, "class IDs lie inside the matrix");
    static_assert(std::is_base_of_v<typename T::Super, T>, "the declared base is the C++ base");
    if (FindObjectClass(T::Super::kClassID) == nullptr)
        T::Super::RegisterClass();
    RegisterObjectClass(T::kClassID, T::Super::kClassID, T::GetClassStringStatic(), int(sizeof(T)), factory,
                        isAbstract);
}

// Defines what DECLARE_OBJECT_CLASS declared, after the class's Transfer
// template in its source file, and instantiates that template for the four
// transfer kinds, so subclasses in other files can call Super::Transfer while
// headers only declare it. The optional arguments are the class's
// initialise, post-initialise and clean-up callbacks, in that order (nullptr
// for one it does not have):
//     IMPLEMENT_OBJECT_CLASS(TimeManager)
//     IMPLEMENT_ABSTRACT_OBJECT_CLASS(Behaviour, &Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass)
#define IMPLEMENT_OBJECT_CLASS_WITH_FACTORY(Name, Factory, IsAbstract, ...)                        \
    void Name::TransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }                \
    void Name::TransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }                  \
    void Name::TransferRemapPPtrs(ReferenceRemapTransfer& transfer) { Transfer(transfer); }        \
    void Name::TransferTypeTree(TypeTreeTransfer& transfer)                                        \
    {                                                                                              \
        transfer.BeginTransfer("Base", Name::GetClassStringStatic(), this, kMetaNone);             \
        Transfer(transfer);                                                                        \
        transfer.EndTransfer();                                                                    \
    }                                                                                              \
    template void Name::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);                       \
    template void Name::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);                         \
    template void Name::Transfer<ReferenceRemapTransfer>(ReferenceRemapTransfer&);                 \
    template void Name::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);                             \
    void Name::RegisterClass() { RegisterClassAndBase<Name>(Factory, IsAbstract); }                \
    void Name::RegisterKeptClass()                                                                 \
    {                                                                                              \
        ::RegisterClassCallbacks(kClassID, &Name::RegisterClass __VA_OPT__(, ) __VA_ARGS__);       \
    }

#define IMPLEMENT_OBJECT_CLASS(Name, ...) \
    IMPLEMENT_OBJECT_CLASS_WITH_FACTORY(Name, &::ProduceObject<Name>, false __VA_OPT__(, ) __VA_ARGS__)
#define IMPLEMENT_ABSTRACT_OBJECT_CLASS(Name, ...) \
    IMPLEMENT_OBJECT_CLASS_WITH_FACTORY(Name, nullptr, true __VA_OPT__(, ) __VA_ARGS__)
