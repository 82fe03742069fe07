#include "Runtime/Serialize/ResourceManager.h"

#include <algorithm>
#include <set>

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/AsciiCase.h"

ResourceManager::ResourceManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

ResourceManager::~ResourceManager() = default;

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Align();
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        SortDependentAssets();
}

void ResourceManager::SortDependentAssets()
{
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) {
                         return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
                     });
}

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path)
{
    return m_Container.equal_range(LowerCaseAscii(path));
}

void ResourceManager::PreloadDependencies(int instanceID)
{
    std::set<int> visited;
    std::vector<int> pending(1, instanceID);
    visited.insert(instanceID);
    while (!pending.empty())
    {
        const int current = pending.back();
        pending.pop_back();
        auto it = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), current,
                                   [](const ResourceManager_Dependency& entry, int key) {
                                       return entry.m_Object.GetInstanceID() < key;
                                   });
        if (it == m_DependentAssets.end() || it->m_Object.GetInstanceID() != current)
            continue;
        for (const PPtr<Object>& dependency : it->m_Dependencies)
        {
            const int id = dependency.GetInstanceID();
            if (!visited.insert(id).second)
                continue;
            DereferencePPtr(id);
            pending.push_back(id);
        }
    }
}

void ResourceManager::AddAsset(const std::string& path, Object* object)
{
    m_Container.emplace(LowerCaseAscii(path), PPtr<Object>(object));
}

void ResourceManager::AddDependencies(Object* object, const std::vector<Object*>& dependencies)
{
    ResourceManager_Dependency entry;
    entry.m_Object = PPtr<Object>(object);
    for (Object* dependency : dependencies)
        entry.m_Dependencies.push_back(PPtr<Object>(dependency));
    m_DependentAssets.push_back(entry);
    SortDependentAssets();
}

IMPLEMENT_OBJECT_CLASS(ResourceManager)

ResourceManager* GetResourceManager()
{
    GameManager* manager = GetManagerPtrByIndex(kResourceManagerSlot);
    return manager != nullptr && IsDerivedFrom<ResourceManager>(manager) ? static_cast<ResourceManager*>(manager)
                                                                         : nullptr;
}
