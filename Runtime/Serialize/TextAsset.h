#pragma once

#include <string>

#include "Runtime/Objects/NamedObject.h"

// Text or raw bytes imported as an asset. The content may hold any bytes,
// zero bytes included.
class TextAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(TextAsset, NamedObject)

public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode);

    bool IsReferenceLeaf() const override { return true; }

    const std::string& GetScript() const { return m_Script; }
    void SetScript(const std::string& script) { m_Script = script; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~TextAsset() override;

private:
    std::string m_Script;
};
