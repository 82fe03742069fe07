/*
 * Builds a small animator controller in blob memory and moves structures through the binary
 * serializer and back. MakeController() uses Array() and New() to allocate each part and hook it
 * to its parent's offset pointer. WriteStream() turns a structure into bytes, ReadStream() makes a
 * new structure from them, and Bytes() and Word() let a test inspect the stream. Everything built
 * or read belongs to the allocator passed in, which must outlive the returned pointers.
 */
#pragma once

// Blob fixtures and stream helpers shared by the movanta runtime's tests.

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animator/movanta/ControllerConstant.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace MovantaTests
{
using namespace movanta;
using namespace movanta::animation;
using namespace movanta::statemachine;

// Sets the count and the pointer together so that they can't disagree, and returns the elements
// for filling in.
template <class T>
T* Array(memory::Allocator& allocator, OffsetPtr<T>& pointer, uint32_t& count, uint32_t n)
{
    count = n;
    pointer.Set(memory::NewBlobArray<T>(allocator, n));
    return pointer.Get();
}

template <class T>
T* New(memory::Allocator& allocator, OffsetPtr<T>& pointer)
{
    pointer.Set(memory::NewBlob<T>(allocator));
    return pointer.Get();
}

// One layer over one state machine of two states (motion sets: one). State 0
// holds a one-dimensional blend tree of two leaves and a transition to state
// 1 under one condition; the parameters are a float and a trigger.
inline ControllerConstant* MakeController(memory::Allocator& allocator)
{
    ControllerConstant* controller = memory::NewBlob<ControllerConstant>(allocator);
    OffsetPtr<LayerConstant>* layers = Array(allocator, controller->m_LayerArray, controller->m_LayerCount, 1);
    LayerConstant* layer = New(allocator, layers[0]);
    layer->m_StateMachineIndex = 0;
    layer->m_DefaultWeight = 1;
    layer->m_BodyMask.word0 = 0x11;
    skeleton::SkeletonMask* mask = New(allocator, layer->m_SkeletonMask);
    Array(allocator, mask->m_Data, mask->m_Count, 1)[0] = {0xABCD, 0.5f};

    OffsetPtr<StateMachineConstant>* machines =
        Array(allocator, controller->m_StateMachineArray, controller->m_StateMachineCount, 1);
    StateMachineConstant* machine = New(allocator, machines[0]);
    machine->m_MotionSetCount = 1;
    machine->m_DefaultState = 0;
    OffsetPtr<StateConstant>* states = Array(allocator, machine->m_StateConstantArray, machine->m_StateConstantCount, 2);
    for (int s = 0; s < 2; ++s)
    {
        StateConstant* state = New(allocator, states[s]);
        state->m_NameID = 100 + s;
        state->m_Speed = 1.5f + s;
        // Takes the leaf array's count and is then dropped. That array has no count of its own
        // here: its length has to match m_MotionSetCount, set to 1 on the next line.
        uint32_t sets = 0;
        // An index into the state's own blend trees. State 1 has none, marked by -1.
        Array(allocator, state->m_BlendTreeConstantIndexArray, state->m_MotionSetCount, 1)[0] = s == 0 ? 0 : -1;
        LeafInfoConstant* leaves = Array(allocator, state->m_LeafInfoArray, sets, 1);
        if (s == 0)
        {
            // The same ids as the m_ClipID of the tree's two leaves below, in the same order.
            uint32_t* ids = Array(allocator, leaves[0].m_IDArray, leaves[0].m_Count, 2);
            ids[0] = 7;
            ids[1] = 8;
            OffsetPtr<TransitionConstant>* transitions =
                Array(allocator, state->m_TransitionConstantArray, state->m_TransitionConstantCount, 1);
            TransitionConstant* transition = New(allocator, transitions[0]);
            transition->m_DestinationState = 1;
            transition->m_TransitionDuration = 0.25f;
            OffsetPtr<ConditionConstant>* conditions = Array(
                allocator, transition->m_ConditionConstantArray, transition->m_ConditionConstantCount, 1);
            // 55 is the id given to the float parameter at the end, and the blend tree's root
            // reads the same one. Changing it in one place breaks the link.
            New(allocator, conditions[0])->m_EventID = 55;

            OffsetPtr<BlendTreeConstant>* trees =
                Array(allocator, state->m_BlendTreeConstantArray, state->m_BlendTreeCount, 1);
            BlendTreeConstant* tree = New(allocator, trees[0]);
            OffsetPtr<BlendTreeNodeConstant>* nodes = Array(allocator, tree->m_NodeArray, tree->m_NodeCount, 3);
            BlendTreeNodeConstant* root = New(allocator, nodes[0]);
            root->m_BlendEventID = 55;
            uint32_t* children = Array(allocator, root->m_ChildIndices, root->m_ChildCount, 2);
            // Children are named by their position in the tree's node array, where 0 is the root.
            children[0] = 1;
            children[1] = 2;
            Blend1dDataConstant* data = New(allocator, root->m_Blend1dData);
            float* thresholds = Array(allocator, data->m_ChildThresholdArray, data->m_ChildCount, 2);
            thresholds[0] = 0;
            thresholds[1] = 1;
            // Each node gets both the 1d and the 2d data, even where it uses neither, so neither
            // pointer is left unset.
            New(allocator, root->m_Blend2dData);
            for (int leaf = 1; leaf < 3; ++leaf)
            {
                BlendTreeNodeConstant* node = New(allocator, nodes[leaf]);
                // Leaves 1 and 2 get clip ids 7 and 8 and clip indices 0 and 1.
                node->m_ClipID = 6 + leaf;
                node->m_ClipIndex = leaf - 1;
                node->m_Duration = 1;
                New(allocator, node->m_Blend1dData);
                New(allocator, node->m_Blend2dData);
            }
        }
    }

    const uint32_t kinds[] = {kFloatType, kTriggerType};
    ValueArrayConstant* values = MakeValueArrayConstant(kinds, 2, allocator);
    values->m_ValueArray[0].m_ID = 55;
    values->m_ValueArray[1].m_ID = 56;
    controller->m_Values.Set(values);
    // The default values are laid out from the value description, so values must exist first.
    controller->m_DefaultValues.Set(MakeValueArray(*values, allocator));
    // Slot 0 of the floats belongs to the parameter with id 55. Its 0.75 lies between the
    // thresholds 0 and 1, so both leaves take part in the blend.
    controller->m_DefaultValues->m_FloatValues[0] = 0.75f;
    return controller;
}

// The output and allocator are set before Transfer(), and CompleteWriting() is called before bytes
// is returned, since the writer fills bytes through cacher. The allocator may be left out.
template <class T>
dynamic_array<unsigned char> WriteStream(T& data, memory::Allocator* allocator = nullptr)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    transfer.SetAllocator(allocator);
    transfer.Transfer(data, "Base");
    transfer.CompleteWriting();
    return bytes;
}

// Reads a new structure from the bytes; end receives the final position.
template <class T>
T* ReadStream(const dynamic_array<unsigned char>& bytes, memory::Allocator& allocator, size_t* end = nullptr)
{
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, bytes.size());
    transfer.SetAllocator(&allocator);
    T* data = memory::NewBlob<T>(allocator);
    transfer.Transfer(*data, "Base");
    if (end != nullptr)
        *end = transfer.End();
    return data;
}

inline std::vector<unsigned char> Bytes(const dynamic_array<unsigned char>& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The index counts 4-byte words, so 2 reads bytes 8 to 11. Nothing checks the range: the caller
// must keep index * 4 + 4 within the size. The copy avoids reading through a pointer that may not
// be aligned.
inline uint32_t Word(const dynamic_array<unsigned char>& bytes, size_t index)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + index * 4, 4);
    return value;
}
} // namespace MovantaTests
