#pragma once

#include <cstdint>

// Options of one transfer run (the first word of every transfer record).
enum TransferInstructionFlags : uint32_t
{
    kTransferNoFlags = 0,
    // Object references travel as (file ID, path ID) through the persistent
    // manager instead of as instance IDs.
    kTransferFileReferences = 0x1,
    // Type-tree nodes marked kMetaDebugOnly get no index.
    kTransferSkipDebugIndices = 0x20,
    // The transfer reads a serialized file.
    kTransferSerializedFile = 0x100,
    // Copying one object's data into another: the game-object links are
    // skipped and rebuilt by the copier.
    kTransferCopyingObject = 0x4000,
    // A read on the loading thread.
    kTransferLoadingThread = 0x800000,
    // The objects of a built-in resource file get all four hide flags.
    kTransferBuiltinResources = 0x1000000
};

// Flags a class passes with each field. Children in a type tree inherit their
// parent's flags (all but kMetaChildAligned); bits without behaviour here are
// stored as given for other readers.
typedef uint32_t TransferMetaFlags;
enum : TransferMetaFlags
{
    kMetaNone = 0,
    // Stored for other readers: the field is hidden, or shown read-only.
    kMetaHideInEditor = 0x1,
    kMetaNotEditable = 0x10,
    // A strong object reference: dependency collection follows it.
    kMetaStrongReference = 0x40,
    // The node gets no index under kTransferSkipDebugIndices.
    kMetaDebugOnly = 0x1000,
    // The value is followed by alignment to 4 bytes.
    kMetaAligned = 0x4000,
    // Some child of the node is aligned.
    kMetaChildAligned = 0x8000
};
