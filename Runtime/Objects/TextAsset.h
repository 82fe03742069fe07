#pragma once

// Text the game ships as data and scripts read; also the base of script
// assets (MonoScript) and shaders, which keep their source in the same field.

#include <string>

#include "Runtime/Objects/NamedObject.h"

class TextAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(TextAsset, NamedObject)

public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Stores the text; unless skipCheck, bytes that are not valid UTF-8 are
    // replaced by U+FFFD and everything valid is kept. True.
    virtual bool SetScriptText(const std::string& text, bool skipCheck);
    // Shaders store and parse their source instead.
    virtual bool SetScript(const std::string& text) { return SetScriptText(text, false); }
    // Without any check (shaders).
    void SetScriptTextDirect(const std::string& text) { m_Script = text; }
    // Empty for a plain text asset; a script's class name.
    virtual std::string GetScriptClassName() const { return std::string(); }

    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }

protected:
    ~TextAsset() override;

    std::string m_PathName;
    std::string m_Script;
};

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string ReplaceInvalidUTF8(const std::string& text);
