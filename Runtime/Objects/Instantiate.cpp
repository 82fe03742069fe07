/*
 * Clones an object by serialising it in memory. Clone first creates empty copies of the whole
 * hierarchy and records each source and clone ID in a TempRemapTable. It then writes each source
 * into memory blocks, reads them into the copy and redirects references through the table. The
 * public functions rename and place the result before AwakeClones wakes the batch, so no copy is
 * woken with half-filled data. Delayed destruction is separate and goes through the delayed call
 * manager.
 */
#include "Runtime/Objects/Instantiate.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/CacheWriterBase.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
// Source instance ID -> clone instance ID, sorted by source ID.
class TempRemapTable
{
public:
    typedef std::pair<int, int> Pair;

    TempRemapTable() : m_Pairs(kMemTempAllocId) { m_Pairs.reserve(64); }

    // Keeps the pairs sorted so that Find can use a binary search. With sources 10 and 30 stored,
    // 20 goes in between them. A source that is already present keeps its first clone.
    void Insert(int source, int clone)
    {
        auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                                   [](const Pair& pair, int key) { return pair.first < key; });
        if (it != m_Pairs.end() && it->first == source)
            return;
        m_Pairs.insert(it, Pair(source, clone));
    }
    // The clone's ID for a source ID; 0 for an object that was not copied.
    int Find(int source) const
    {
        // The search stops at the first key not below the source, which may be a larger one, so
        // equality is checked as well. Looking for 20 among 10 and 30 lands on 30 and gives 0.
        auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                                   [](const Pair& pair, int key) { return pair.first < key; });
        return it != m_Pairs.end() && it->first == source ? it->second : 0;
    }
    const dynamic_array<Pair>& GetPairs() const { return m_Pairs; }

private:
    dynamic_array<Pair> m_Pairs;
};

// Decides where a copied reference points. An ID in the table becomes its clone's ID; any other is
// returned unchanged, so a clone goes on sharing objects outside the copied hierarchy, such as a
// mesh. It holds the table by reference, so the table must outlive it.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}

    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override
    {
        const int clone = m_Table.Find(instanceID);
        return clone != 0 ? clone : instanceID;
    }

private:
    const TempRemapTable& m_Table;
};

// The memory sink of the copy's write transfer: 256-byte blocks that the
// read transfer then takes as they are.
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    enum
    {
        kBlockSize = 256
    };

    explicit BlockMemoryCacheWriter(MemoryLabel label)
        : m_WrittenSize(0), m_LockCount(0), m_Label(label), m_Blocks(kMemFileId)
    {
        m_Blocks.reserve(256);
    }
    // The blocks belong to the writer, so whatever reads them must be finished before it goes.
    ~BlockMemoryCacheWriter() override
    {
        while (!m_Blocks.empty())
        {
            FreeWithLabel(m_Blocks.back(), m_Label);
            m_Blocks.pop_back();
        }
    }

    bool CompleteWriting(size_t size) override
    {
        m_WrittenSize = size;
        // Trims or grows to the blocks needed, with at least one left: 0 or 255 bytes keep 1
        // block, 256 keep 2 and 600 keep 3.
        Resize(size / kBlockSize + 1);
        return true;
    }
    void LockCacheBlock(int block, unsigned char** begin, unsigned char** end) override
    {
        // Blocks are allocated on demand. Growing the array moves only the block pointers, not the
        // blocks, so addresses handed out earlier stay valid.
        if (m_Blocks.size() < size_t(block) + 1)
            Resize(size_t(block) + 1);
        *begin = m_Blocks[size_t(block)];
        *end = *begin + kBlockSize;
        ++m_LockCount;
    }
    void UnlockCacheBlock(int block) override { --m_LockCount; }
    int GetCacheSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_WrittenSize; }

    uint8_t** GetBlocks() { return m_Blocks.data(); }

private:
    void Resize(size_t count)
    {
        while (m_Blocks.size() > count)
        {
            FreeWithLabel(m_Blocks.back(), m_Label);
            m_Blocks.pop_back();
        }
        // Capacity at least doubles, so long writes do not reallocate the pointer array for each
        // block: needing 257 with room for 256 reserves 512.
        if (m_Blocks.capacity() < count)
            m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2));
        while (m_Blocks.size() < count)
        {
            m_Blocks.push_back(static_cast<uint8_t*>(
                MallocWithLabel(kBlockSize, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__)));
        }
    }

    size_t m_WrittenSize;
    int m_LockCount;
    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};

// The copy holds only default values at this point; Clone fills it later. Returns null when the
// class cannot be created, and callers skip such objects.
Object* CreateObjectOfSameClass(Object& source)
{
    Object* clone = Object::CreateObjectByClassID(source.GetClassID(), 0, kMemBaseObject, kCreateObjectDefault);
    // A script component's copied fields need an instance of the source's
    // script class to land in.
    if (clone != nullptr && IsDerivedFrom(source.GetStoredClassID(), ClassID::MonoBehaviour))
        GetIScripting().CopyScriptOfBehaviour(*clone, source);
    return clone;
}

// Copies the game object with its components and, below its transform, its
// children; the links between them are made here, not by the transfers.
Transform* CopyHierarchy(GameObject& source, Transform* sourceTransform, TempRemapTable& table)
{
    GameObject* clone = static_cast<GameObject*>(
        Object::CreateObjectByClassID(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    // Recorded before the components and children are visited; the table sorts by ID, so this
    // order does not affect lookups.
    table.Insert(source.GetInstanceID(), clone->GetInstanceID());

    GameObject::Container& components = clone->GetComponentContainerInternal();
    components.reserve(size_t(source.GetComponentCount()));
    for (int i = 0; i < source.GetComponentCount(); ++i)
    {
        Component* component = source.GetComponentAtIndex(i);
        // Empty slots and components that cannot be created are left out, so the clone may have
        // fewer components than its source and indices may differ between the two.
        if (component == nullptr)
            continue;
        Component* copy = static_cast<Component*>(CreateObjectOfSameClass(*component));
        if (copy == nullptr)
            continue;
        GameObject::ComponentPair entry;
        entry.classID = source.GetComponentClassIDAtIndex(i);
        entry.component = PPtr<Component>(copy);
        components.push_back(entry);
        // The link back to the owner is set by hand, matching the container entry added just
        // above.
        copy->SetGameObjectInternal(clone);
        table.Insert(component->GetInstanceID(), copy->GetInstanceID());
    }

    if (sourceTransform == nullptr)
        return nullptr;
    // Finds the transform copied by the loop above, so it must come after it. Null here ends the
    // descent, and the children are not copied.
    Transform* transform = static_cast<Transform*>(clone->GetComponentOfExactClass(ClassID::Transform));
    if (transform == nullptr)
        return nullptr;
    Transform::TransformComList& children = transform->GetChildrenInternal();
    // Sized to the source's count so that each child keeps its index; a child that could not be
    // copied leaves a null entry. Only children receive a parent here, so the topmost copy's
    // parent is not set.
    children.resize(size_t(sourceTransform->GetChildrenCount()));
    for (int i = 0; i < sourceTransform->GetChildrenCount(); ++i)
    {
        Transform* child = sourceTransform->GetChild(i);
        GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
        Transform* childCopy = childObject != nullptr ? CopyHierarchy(*childObject, child, table) : nullptr;
        if (childCopy != nullptr)
            childCopy->GetParentPtrInternal() = PPtr<Transform>(transform);
        children[size_t(i)] = PPtr<Transform>(childCopy);
    }
    return transform;
}

// Cloning a component copies its whole game object with all children, but the return value is the
// counterpart of the component that was passed in. An object without a game object is copied
// alone. All copies exist before any data moves, so references between them resolve in either
// direction.
Object* Clone(Object& source, TempRemapTable& table)
{
    GameObject* gameObject = nullptr;
    if (IsDerivedFrom(source.GetClassID(), ClassID::GameObject))
        gameObject = static_cast<GameObject*>(&source);
    else if (IsDerivedFrom(source.GetClassID(), ClassID::Component))
        gameObject = static_cast<Component&>(source).GetGameObject();

    if (gameObject != nullptr)
    {
        CopyHierarchy(*gameObject, static_cast<Transform*>(gameObject->GetComponentOfExactClass(ClassID::Transform)),
                      table);
    }
    else if (Object* copy = CreateObjectOfSameClass(source))
    {
        table.Insert(source.GetInstanceID(), copy->GetInstanceID());
    }

    // One writer serves every pair, so its blocks are reused. Data left from a larger object does
    // no harm, because each read is limited to the size just written.
    BlockMemoryCacheWriter writer(kMemTempAllocId);
    RemapFunctorTempRemapTable functor(table);
    ReferenceRemapTransfer remapper(kTransferCopyingObject, true);
    remapper.SetGenerateIDFunctor(&functor);
    for (const TempRemapTable::Pair& pair : table.GetPairs())
    {
        // Either object may fail to resolve from its ID; that pair is skipped and the rest are
        // still copied.
        Object* original = DereferencePPtr(pair.first);
        Object* copy = DereferencePPtr(pair.second);
        if (original == nullptr || copy == nullptr)
            continue;

        BinaryWriteTransfer write(kTransferCopyingObject);
        write.SetOutput(&writer);
        original->TransferWrite(write);
        write.CompleteWriting();

        // Length and block array are fetched only after writing is complete, since completing sets
        // the size and may move the array.
        const size_t size = writer.GetFileLength();
        MemoryCacherReadBlocks blocks(writer.GetBlocks(), size, BlockMemoryCacheWriter::kBlockSize);
        BinaryReadTransfer read(kTransferCopyingObject);
        read.SetInput(&blocks, 0, size);
        copy->TransferRead(read);
        read.End();

        // After the read the copy still holds the source's references. If the source pointed to 10
        // and the table maps 10 to 52, the copy now points to 52. Remapping before the read would
        // be overwritten by it.
        copy->TransferRemapPPtrs(remapper);
    }
    // When the source itself got no copy, Find gives 0 and the result is null.
    return DereferencePPtr(table.Find(source.GetInstanceID()));
}

// Queues every clone first and wakes them together, so the order follows execution order rather
// than the table's ID order.
void AwakeClones(const TempRemapTable& table)
{
    AwakeQueue queue(kMemTempAllocId);
    queue.Reserve(int(table.GetPairs().size()));
    for (const TempRemapTable::Pair& pair : table.GetPairs())
    {
        Object* copy = FindObjectForInstanceID(pair.second);
        if (copy == nullptr)
            continue;
        // Hide flags are cleared on the copies before waking, so flags on the source do not carry
        // over.
        copy->SetHideFlags(0);
        queue.Add(*copy);
    }
    queue.AwakeAllByExecutionOrder(kOnLoadedCreatedOrCloned);
}

void AppendCloneSuffix(Object& clone)
{
    // Builds the full string before SetName replaces the old name. "Cube" becomes "Cube(Clone)",
    // and cloning that clone adds a second suffix.
    const std::string name = std::string(clone.GetName()) + "(Clone)";
    clone.SetName(name.c_str());
}

void DestroyWhenDue(Object* object, void* userData)
{
    DestroyObjectImmediate(object, false);
}
} // namespace

Object* Instantiate(Object& source)
{
    TempRemapTable table;
    Object* clone = Clone(source, table);
    // Renamed before waking, so Awake code already sees the final name. Only the returned object
    // gets the suffix, not its children.
    if (clone != nullptr)
        AppendCloneSuffix(*clone);
    AwakeClones(table);
    return clone;
}

Object* InstantiateWithPosition(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* clone = Clone(source, table);
    if (clone == nullptr)
    {
        // The source may have no counterpart although others were copied, for example a component
        // whose class could not be created on a game object that was. Those copies still have to
        // be woken.
        AwakeClones(table);
        return nullptr;
    }
    Transform* transform = nullptr;
    // A component is placed through the transform of the game object it sits on; an object that is
    // neither kind ignores position and rotation.
    if (IsDerivedFrom(clone->GetClassID(), ClassID::Component))
    {
        if (GameObject* gameObject = static_cast<Component*>(clone)->GetGameObject())
            transform = static_cast<Transform*>(gameObject->GetComponentOfExactClass(ClassID::Transform));
    }
    else if (IsDerivedFrom(clone->GetClassID(), ClassID::GameObject))
    {
        transform = static_cast<Transform*>(static_cast<GameObject*>(clone)->GetComponentOfExactClass(ClassID::Transform));
    }
    AppendCloneSuffix(*clone);
    if (transform != nullptr)
    {
        // Placed before waking, so Awake code finds the clone at its requested pose.
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    AwakeClones(table);
    return clone;
}

// Destroys nothing itself: DestroyWhenDue does so when the delay has passed. Both run flags are
// given, so the call is not tied to one kind of update.
void ScheduleObjectDestruction(Object* object, float delay)
{
    GetDelayedCallManager().AddDelayedCall(DestroyWhenDue, PPtr<Object>(object), delay, nullptr, 0.0f, nullptr,
                                           DelayedCallManager::kRunFixedFrameRate |
                                               DelayedCallManager::kRunDynamicFrameRate);
}
