/*
 * Builds clips, conditions, transitions, states, parameter lists and skeletons straight into blob
 * memory, so that a test can evaluate them without loading an asset. NewMuscleClip supplies a
 * clip, and each clip setter fills one of its three curve stores and leaves the other two alone.
 * Controllers are built from the inside out: conditions go into NewTransition, and transitions
 * into NewState. The blobs come from the caller's allocator, which has to outlive them because
 * they point at one another.
 */
#pragma once

// In-memory clips and controllers for the tests of the animator's
// evaluation: clips of streamed, dense and constant curves, and controllers
// of one layer whose states each play one clip.

#include <vector>

#include "Runtime/Animator/movanta/ClipMuscleConstant.h"
#include "Runtime/Animator/movanta/Skeleton.h"
#include "Runtime/Animator/movanta/StateMachine.h"
#include "Runtime/Animator/movanta/Workspaces.h"

namespace AnimatorRuntimeTests
{
using namespace movanta;
using namespace movanta::animation;
using namespace movanta::statemachine;

// One streamed key: from the frame's time on, value = c3 + u (c2 + u (c1 + u c0)).
struct StreamedKey
{
    uint32_t curve;
    float c0, c1, c2, c3;
};

// The keys that start at one time. A frame without keys is allowed and still takes two words in
// the stream.
struct StreamedFrame
{
    float time;
    std::vector<StreamedKey> keys;
};

// Flattens the frames into 32-bit words: time, key count, then five words per key. A frame of two
// keys takes 2 + 2 * 5 = 12 words. Nothing is sorted or appended, so the caller gives the frames
// in the order they are to be read.
inline void SetStreamed(memory::Allocator& allocator, Clip& clip, uint32_t curveCount,
                        const std::vector<StreamedFrame>& frames)
{
    std::vector<uint32_t> words;
    for (const StreamedFrame& frame : frames)
    {
        uint32_t word;
        // Copies the bits instead of converting the number: 1.0f is stored as 0x3F800000, where a
        // cast would store 1.
        std::memcpy(&word, &frame.time, 4);
        words.push_back(word);
        words.push_back(uint32_t(frame.keys.size()));
        for (const StreamedKey& key : frame.keys)
        {
            words.push_back(key.curve);
            for (float c : {key.c0, key.c1, key.c2, key.c3})
            {
                std::memcpy(&word, &c, 4);
                words.push_back(word);
            }
        }
    }
    uint32_t* data = memory::NewBlobArray<uint32_t>(allocator, words.size());
    std::copy(words.begin(), words.end(), data);
    clip.m_StreamedClip.data.Set(data);
    // Counted in words, not bytes.
    clip.m_StreamedClip.dataSize = uint32_t(words.size());
    clip.m_StreamedClip.curveCount = curveCount;
}

inline void SetDense(memory::Allocator& allocator, Clip& clip, uint32_t curveCount, float sampleRate,
                     float beginTime, const std::vector<float>& samples)
{
    float* data = memory::NewBlobArray<float>(allocator, samples.size());
    std::copy(samples.begin(), samples.end(), data);
    clip.m_DenseClip.m_CurveCount = curveCount;
    // Derived from the samples: 6 samples of 2 curves make 3 frames. An incomplete last frame is
    // not counted, and no curves give 0 frames instead of a division by zero.
    clip.m_DenseClip.m_FrameCount = curveCount != 0 ? int32_t(samples.size() / curveCount) : 0;
    clip.m_DenseClip.m_SampleRate = sampleRate;
    clip.m_DenseClip.m_BeginTime = beginTime;
    clip.m_DenseClip.m_SampleArray.Set(data);
    clip.m_DenseClip.m_SampleArraySize = uint32_t(samples.size());
}

inline void SetConstant(memory::Allocator& allocator, Clip& clip, const std::vector<float>& values)
{
    float* data = memory::NewBlobArray<float>(allocator, values.size());
    std::copy(values.begin(), values.end(), data);
    clip.m_ConstantClip.data.Set(data);
    clip.m_ConstantClip.dataSize = uint32_t(values.size());
}

// Sets only the times and the loop flag. A test that needs curves passes m_Clip on to the setters
// above.
inline ClipMuscleConstant* NewMuscleClip(memory::Allocator& allocator, float start, float stop, bool loop)
{
    ClipMuscleConstant* muscle = memory::NewBlob<ClipMuscleConstant>(allocator);
    muscle->m_Clip.Set(memory::NewBlob<Clip>(allocator));
    muscle->m_StartTime = start;
    muscle->m_StopTime = stop;
    muscle->m_LoopTime = loop;
    return muscle;
}

inline ConditionConstant* NewCondition(memory::Allocator& allocator, uint32_t mode, uint32_t eventID,
                                       float threshold, float exitTime)
{
    ConditionConstant* condition = memory::NewBlob<ConditionConstant>(allocator);
    condition->m_ConditionMode = mode;
    condition->m_EventID = eventID;
    condition->m_EventThreshold = threshold;
    condition->m_ExitTime = exitTime;
    return condition;
}

// Links the given conditions without copying them, so they must live as long as the transition. By
// default it is atomic, does not lead back to its own state and has no offset.
inline TransitionConstant* NewTransition(memory::Allocator& allocator, uint32_t destination, float duration,
                                         std::vector<ConditionConstant*> conditions, bool atomic = true,
                                         bool toSelf = false, float offset = 0)
{
    TransitionConstant* transition = memory::NewBlob<TransitionConstant>(allocator);
    OffsetPtr<ConditionConstant>* array =
        memory::NewBlobArray<OffsetPtr<ConditionConstant>>(allocator, conditions.size());
    for (size_t i = 0; i < conditions.size(); ++i)
        array[i].Set(conditions[i]);
    transition->m_ConditionConstantCount = uint32_t(conditions.size());
    transition->m_ConditionConstantArray.Set(array);
    transition->m_DestinationState = destination;
    transition->m_TransitionDuration = duration;
    transition->m_TransitionOffset = offset;
    transition->m_Atomic = atomic;
    transition->m_CanTransitionToSelf = toSelf;
    return transition;
}

// A state playing clip ID clipID (null tree for clipID 0).
inline StateConstant* NewState(memory::Allocator& allocator, uint32_t nameID, uint32_t clipID, float speed,
                               std::vector<TransitionConstant*> transitions = {}, bool loop = true)
{
    // The state has one tree slot either way: clipID 0 puts a null tree in it, and the count
    // passed below stays 1.
    BlendTreeConstant* tree = clipID != 0 ? CreateSingleClipBlendTree(clipID, allocator) : nullptr;
    // The same nameID goes in twice. SingleClipController later replaces m_PathID with the hash of
    // the full path.
    return CreateStateConstant(transitions.data(), uint32_t(transitions.size()), speed, false, false, 0, &tree, 1,
                               nameID, nameID, 0, loop, allocator);
}

// Parameters: kinds in order, IDs 1000 + index.
inline ValueArrayConstant* NewParameters(memory::Allocator& allocator, const std::vector<uint32_t>& kinds)
{
    ValueArrayConstant* constant = MakeValueArrayConstant(kinds.data(), uint32_t(kinds.size()), allocator);
    // Two parameters get the IDs 1000 and 1001, which the blend tree tests use for x and y.
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        constant->m_ValueArray[i].m_ID = 1000 + i;
    return constant;
}
// A skeleton of the given parents and node IDs.
inline skeleton::Skeleton* MakeSkeleton(memory::Allocator& allocator, const std::vector<int>& parents,
                                 const std::vector<uint32_t>& ids)
{
    // Parents {-1, 0, 1} make a chain of three nodes, each hanging from the one before, with -1
    // for the root. The ids must be at least as many as the parents, because the loop reads both
    // lists by the parents' count.
    skeleton::Skeleton* result = memory::NewBlob<skeleton::Skeleton>(allocator);
    result->m_Count = uint32_t(parents.size());
    result->m_Node.Set(memory::NewBlobArray<skeleton::Node>(allocator, parents.size()));
    result->m_ID.Set(memory::NewBlobArray<uint32_t>(allocator, ids.size()));
    for (size_t i = 0; i < parents.size(); ++i)
    {
        result->m_Node[i].m_ParentId = parents[i];
        result->m_ID[i] = ids[i];
    }
    return result;
}

} // namespace AnimatorRuntimeTests
