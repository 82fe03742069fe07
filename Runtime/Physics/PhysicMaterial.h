#pragma once

#include <vector>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Physics/PhysicsKit.h"

// The friction and bounce of colliders: each material owns one kit material
// in the main scene, whose index the colliders' shapes carry. The project's
// default material is also copied into kit material 0, which every shape
// without a material of its own uses.
class PhysicMaterial : public NamedObject
{
    DECLARE_OBJECT_CLASS(PhysicMaterial, NamedObject)
public:
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    // Makes or updates the kit material from the fields.
    void OnLoaded(int mode) override;
    void Reset() override;
    bool ReleaseNativeResources() override;

    void CopyToSceneDefault();
    // -1 until a kit material was made.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    NxMaterial* GetKitMaterial() const { return m_Material; }

    // A material and its kit description, kept while the scene is remade.
    struct SavedMaterial
    {
        PhysicMaterial* material;
        NxMaterialDesc desc;
    };
    // Releases the kit materials of every material and saves their
    // descriptions.
    static void ReleaseMaterials(std::vector<SavedMaterial>& saved);
    // Makes them again in the new main scene ("Invalid physics material "
    // and the name for one the kit refuses), then runs each one's OnLoaded.
    static void RestoreMaterials(const std::vector<SavedMaterial>& saved);

    float dynamicFriction;
    float staticFriction;
    float bounciness;
    int frictionCombine;
    int bounceCombine;
    Vector3f frictionDirection2;
    float dynamicFriction2;
    float staticFriction2;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~PhysicMaterial() override;

private:
    int m_MaterialIndex;
    NxMaterial* m_Material;
};
