#pragma once

// Every heap request names what the memory is for with one of these labels.
// The label decides which allocator serves the request and is shown in the
// out-of-memory report.

// The labels in index order (0..85).
#define ARDYN_MEMORY_LABELS(X) \
    X(Default) X(Permanent) X(NewDelete) X(MallocFree) X(Thread) X(PVS) X(Manager) \
    X(DynamicGeometry) X(VertexData) X(ImmediateGeometry) X(Geometry) X(BatchedGeometry) \
    X(Particles) X(Texture) X(Shader) X(TextureCache) X(GfxDevice) X(GfxThread) \
    X(Animation) X(Audio) X(AudioData) X(AudioProcessing) X(FMOD) X(FMODStream) \
    X(FMODSample) X(FMODExtraDSP) X(Font) X(Physics) X(Serialization) X(Input) X(IO) \
    X(IO2) X(ThreadStack) X(TextAsset) X(GarbageCollector) X(GLib) X(GLibImage) X(Mono) \
    X(MonoCode) X(BaseObject) X(Resource) X(Renderer) X(Transform) X(File) \
    X(TempOverflow) X(Network) X(WebCam) X(Profiler) X(MemoryProfiler) \
    X(MemoryProfilerString) X(Culling) X(Skinning) X(Terrain) X(Shadow) X(STL) \
    X(String) X(StaticString) X(DynamicArray) X(UTF16String) X(Utility) X(Curl) \
    X(PoolAlloc) X(Navigation) X(AssetServerCache) X(TypeTree) X(ScriptManager) \
    X(Substance) X(Sprites) X(ClusterRenderer) X(EditorGui) X(EditorUtility) \
    X(VersionControl) X(UndoBuffer) X(Undo) X(AssetDatabase) X(PreviewImage) \
    X(AssetImporter) X(FBXImporter) X(TempAlloc) X(PS3VideoMemory) X(PS3RingBuffers) \
    X(PS3RSXBuffers) X(PS3DelayedRelease) X(PSP2GXMBuffers) X(PSP2GXMVertexData) \
    X(WinRTTLS)

// Compile-time label numbers, usable as template arguments
// (LabeledStlAllocator<T, kMemSTLId>).
enum MemoryLabelIdentifier : int
{
#define ARDYN_MEMORY_LABEL_ID(name) kMem##name##Id,
    ARDYN_MEMORY_LABELS(ARDYN_MEMORY_LABEL_ID)
#undef ARDYN_MEMORY_LABEL_ID
    kMemLabelCount
};

static_assert(kMemNewDeleteId == 2 && kMemBaseObjectId == 39 && kMemTempOverflowId == 44 &&
              kMemMemoryProfilerId == 48 && kMemStaticStringId == 56 && kMemTempAllocId == 78 &&
              kMemLabelCount == 86, "memory label numbering");

// A label value. Converts implicitly from the identifiers so that both
// kMemString and kMemStringId can be passed where a label is expected.
struct MemoryLabel
{
    constexpr MemoryLabel() : label(kMemDefaultId) {}
    constexpr MemoryLabel(MemoryLabelIdentifier identifier) : label(identifier) {}

    constexpr bool operator==(const MemoryLabel& other) const { return label == other.label; }
    constexpr bool IsValid() const { return label >= 0 && label < kMemLabelCount; }

    MemoryLabelIdentifier label;
};

// One variable per label. They hold 0 (Default) until InitializeMemoryLabels
// runs, which the memory manager does the first time it is reached; anything
// allocated before that is served by the fallback allocator regardless.
#define ARDYN_MEMORY_LABEL_VARIABLE(name) extern MemoryLabel kMem##name;
ARDYN_MEMORY_LABELS(ARDYN_MEMORY_LABEL_VARIABLE)
#undef ARDYN_MEMORY_LABEL_VARIABLE

// Sets every label variable to its index. Safe to call more than once.
void InitializeMemoryLabels();

// The label's name for reports; "Custom" for a value outside 0..85.
const char* GetMemoryLabelName(MemoryLabel label);
