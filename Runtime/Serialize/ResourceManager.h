#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

// What one resource asset needs loaded with it.
struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Object, "m_Object");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
        transfer.Align();
    }
};

// The global manager that maps the lower-case path names of the project's
// resource assets (those scripts load by path) to the assets, and records
// which further assets each of them needs.
class ResourceManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager)

public:
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef std::pair<Container::iterator, Container::iterator> Range;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode);

    bool IsReferenceLeaf() const override { return true; }

    // The entries whose path equals the given one, ignoring ASCII case.
    Range GetPathRange(const std::string& path);
    // Loads the asset's listed dependencies (and theirs), each once.
    void PreloadDependencies(int instanceID);

    // Building the table (the content builder): the path is stored in lower
    // case.
    void AddAsset(const std::string& path, Object* object);
    void AddDependencies(Object* object, const std::vector<Object*>& dependencies);

    const Container& GetContainer() const { return m_Container; }
    const std::vector<ResourceManager_Dependency>& GetDependentAssets() const { return m_DependentAssets; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~ResourceManager() override;

private:
    void SortDependentAssets();

    Container m_Container;
    std::vector<ResourceManager_Dependency> m_DependentAssets;
};

ResourceManager* GetResourceManager();
