/*
 * Keeps a kit material in step with the serialized friction and bounce fields. OnLoaded pushes the
 * fields to the kit, so a changed field has no effect on the scene until it runs. When the scene
 * is remade, ReleaseMaterials must run while the old scene still exists and RestoreMaterials once
 * the new one does; the saved list holds plain pointers, so the materials have to stay alive in
 * between.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/RenameTables.h"

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), dynamicFriction(0.4f), staticFriction(0.4f), bounciness(0), frictionCombine(0),
      bounceCombine(0), frictionDirection2(0, 0, 0), dynamicFriction2(0), staticFriction2(0), m_MaterialIndex(-1),
      m_Material(nullptr)
{
}

PhysicMaterial::~PhysicMaterial()
{
    ReleaseNativeResources();
}

void PhysicMaterial::InitializeClass()
{
    // Lets data stored under the name bouncyness load into bounciness.
    RegisterFieldRename("PhysicMaterial", "bouncyness", "bounciness");
}

void PhysicMaterial::Reset()
{
    Super::Reset();
    dynamicFriction = staticFriction = 0.4f;
    bounciness = 0;
    frictionCombine = bounceCombine = 0;
    frictionDirection2 = Vector3f(0, 0, 0);
    dynamicFriction2 = staticFriction2 = 0;
}

void PhysicMaterial::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    NxMaterialDesc desc;
    desc.dynamicFriction = dynamicFriction;
    desc.staticFriction = staticFriction;
    // Only the kit's value is limited, the field keeps its own: a bounciness of 1.5 gives a
    // restitution of 1.
    desc.restitution = std::clamp(bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = dynamicFriction2;
    desc.staticFrictionV = staticFriction2;
    desc.dirOfAnisotropy = NxVec3(1, 0, 0);
    desc.flags = 0;
    desc.frictionCombineMode = NxCombineMode(frictionCombine);
    desc.restitutionCombineMode = NxCombineMode(bounceCombine);
    // Loading into the existing material keeps its index, so shapes that carry it follow the
    // change.
    if (m_Material != nullptr)
        m_Material->loadFromDesc(desc);
    else if (NxScene* scene = GetPhysicsScene())
    {
        m_Material = scene->createMaterial(desc);
        if (m_Material != nullptr)
            m_MaterialIndex = m_Material->getMaterialIndex();
    }
    if (m_Material == nullptr)
        return;
    const Vector3f& d = frictionDirection2;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The negated test also sends a NaN length to the isotropic branch. A direction of (3, 0, 4)
    // has length 5 and becomes (0.6, 0, 0.8); (0.05, 0, 0) is too short and turns anisotropy off.
    if (!(length >= 0.1f))
    {
        m_Material->setDirOfAnisotropy(NxVec3(0, 0, 0));
        m_Material->setFlags(m_Material->getFlags() & ~NxU32(NX_MF_ANISOTROPIC));
    }
    else
    {
        m_Material->setDirOfAnisotropy(NxVec3(d.x / length, d.y / length, d.z / length));
        m_Material->setFlags(m_Material->getFlags() | NX_MF_ANISOTROPIC);
    }
    // Runs last so that kit material 0 also receives the direction and flag set above.
    PhysicsManager* manager = GetPhysicsManager();
    if (manager != nullptr && manager->GetCachedDefaultMaterial() == this)
        CopyToSceneDefault();
}

void PhysicMaterial::CopyToSceneDefault()
{
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr || m_Material == nullptr)
        return;
    NxMaterialDesc desc;
    m_Material->saveToDesc(desc);
    if (NxMaterial* defaults = scene->getMaterialFromIndex(0))
        defaults->loadFromDesc(desc);
}

bool PhysicMaterial::ReleaseNativeResources()
{
    if (m_Material != nullptr)
    {
        // Without a scene there is nothing to release the material from, so the pointer is just
        // dropped; a second call does nothing.
        if (NxScene* scene = GetPhysicsScene())
            scene->releaseMaterial(*m_Material);
        m_Material = nullptr;
    }
    return true;
}

void PhysicMaterial::ReleaseMaterials(std::vector<SavedMaterial>& saved)
{
    std::vector<Object*> materials;
    Object::FindAllDerivedObjectPointers(ClassID::PhysicMaterial, &materials, false);
    saved.assign(materials.size(), SavedMaterial{nullptr, NxMaterialDesc()});
    for (size_t i = 0; i < materials.size(); ++i)
    {
        auto* material = static_cast<PhysicMaterial*>(materials[i]);
        saved[i].material = material;
        // A material without a kit counterpart stays in the list with a default description, so
        // RestoreMaterials still tries to make one for it.
        if (material->m_Material == nullptr)
            continue;
        material->m_Material->saveToDesc(saved[i].desc);
        material->ReleaseNativeResources();
    }
}

void PhysicMaterial::RestoreMaterials(const std::vector<SavedMaterial>& saved)
{
    NxScene* scene = GetPhysicsScene();
    for (const SavedMaterial& entry : saved)
    {
        PhysicMaterial* material = entry.material;
        material->m_Material = scene != nullptr ? scene->createMaterial(entry.desc) : nullptr;
        if (material->m_Material != nullptr)
            material->m_MaterialIndex = material->m_Material->getMaterialIndex();
        else
        {
            std::string message = "Invalid physics material ";
            message += material->GetName();
            LogMessage(message, 0, __FILE__, __LINE__, kLogModeError, material->GetInstanceID(), 0);
            // Index 0 points shapes at the scene's default material. OnLoaded below then finds no
            // kit material and tries once more from the fields; on success it replaces this index.
            material->m_MaterialIndex = 0;
        }
        material->OnLoaded(kOnLoadedDefault);
    }
}

template <class TransferFunction> void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    // The strings below are the stored field names; changing one needs a rename like the one in
    // InitializeClass.
    Super::Transfer(transfer);
    transfer.Transfer(dynamicFriction, "dynamicFriction", 0x800);
    transfer.Transfer(staticFriction, "staticFriction", 0x800);
    transfer.Transfer(bounciness, "bounciness", 0x800);
    transfer.Transfer(frictionCombine, "frictionCombine");
    transfer.Transfer(bounceCombine, "bounceCombine");
    transfer.Transfer(frictionDirection2, "frictionDirection2");
    transfer.Transfer(dynamicFriction2, "dynamicFriction2");
    transfer.Transfer(staticFriction2, "staticFriction2");
}

IMPLEMENT_OBJECT_CLASS(PhysicMaterial, &PhysicMaterial::InitializeClass)
