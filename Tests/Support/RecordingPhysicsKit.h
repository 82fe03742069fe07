#pragma once

// A physics kit for tests of the engine's physics code: it keeps every value
// handed to it (SDK version and descriptor, parameters, scene, actor, shape
// and material descriptors, cooked mesh descriptors, simulate steps and
// queries) and answers getters with what was set. It has no geometry: ray
// and overlap queries are recorded and find nothing.
//
// RecordingPhysicsKit kit; kit.Install(); ... NxCreatePhysicsSDK(...) ...
// The destructor uninstalls it and frees what the code under test leaked.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Physics/PhysicsKit.h"

class RecordingPhysicsKit
{
public:
    struct ShapeRecord
    {
        NxShapeType type;
        NxMat34 localPose;
        NxU32 flags;
        NxU16 group, material;
        float skinWidth;
        void* userData;
        NxVec3 boxDimensions;       // box
        float radius = 0, height = 0; // sphere, capsule
        const void* mesh = nullptr; // convex or triangle mesh
        const NxCCDSkeleton* ccdSkeleton = nullptr;
    };

    struct ActorRecord
    {
        NxActorDesc desc; // shapes cleared: see shapes
        bool hasBody;
        NxBodyDesc body;
        std::vector<ShapeRecord> shapes;
    };

    RecordingPhysicsKit();
    ~RecordingPhysicsKit();
    void Install();

    // One line per call, in order, for example "setParameter 1 0.025".
    std::vector<std::string> calls;
    NxU32 sdkVersion = 0;
    NxPhysicsSDKDesc sdkDesc;
    NxUserAllocator* allocator = nullptr;
    NxUserOutputStream* outputStream = nullptr;
    std::vector<NxSceneDesc> sceneDescs;
    std::vector<ActorRecord> actors;
    std::vector<NxMaterialDesc> materialDescs;
    std::vector<NxTriangleMeshDesc> cookedTriangleMeshes;
    std::vector<NxConvexMeshDesc> cookedConvexMeshes;
    std::vector<float> simulateSteps;

    // The number of recorded calls that start with prefix.
    int Count(const std::string& prefix) const;
    void Record(const std::string& line) { calls.push_back(line); }

    struct Objects;
    std::unique_ptr<Objects> objects;
};
