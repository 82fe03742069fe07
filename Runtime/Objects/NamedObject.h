#pragma once

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/InternedString.h"

// The base of every asset that carries a name ("m_Name").
class NamedObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(NamedObject, EditorExtension)

public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode);

    const char* GetName() const override { return m_Name.GetText(); }
    // Setting the current name again keeps the handle as it is.
    void SetName(const char* name) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~NamedObject() override;

    InternedString m_Name;
};
