#pragma once

#include <vector>

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

// The assets a level needs before its scene objects; path ID 1 of the level's
// shared-assets file.
class PreloadData : public NamedObject
{
    DECLARE_OBJECT_CLASS(PreloadData, NamedObject)

public:
    PreloadData(MemoryLabel label, ObjectCreationMode mode);

    bool IsReferenceLeaf() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<PPtr<Object>> m_Assets;

protected:
    ~PreloadData() override;
};
