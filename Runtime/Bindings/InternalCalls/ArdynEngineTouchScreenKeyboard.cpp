#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/KeyboardRecord.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/OnScreenKeyboard.h"

namespace
{
// The marshalled constructor arguments: five 32-bit ints.
struct KeyboardConstructorArguments
{
    int keyboardType;
    int autocorrection;
    int multiline;
    int secure;
    int alert;
};

OnScreenKeyboardSettings SettingsOf(const KeyboardRecord& record)
{
    return OnScreenKeyboardSettings{ record.keyboardType, record.autocorrection, record.multiline, record.secure,
                                     record.alert };
}
}

KeyboardRecord* CreateKeyboardRecord()
{
    return ARDYN_NEW(KeyboardRecord, kMemDefault)();
}

void DestroyKeyboardRecord(KeyboardRecord* record)
{
    ARDYN_DELETE(record, kMemDefault);
}

void DestroyOwnedKeyboardRecord(MonoObject* self)
{
    if (self == nullptr)
        return;
    KeyboardRecord** field = GetNativeRecordField<KeyboardRecord>(self);
    if (*field == nullptr)
        return;
    DestroyKeyboardRecord(*field);
    *field = nullptr;
}

void TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(MonoObject* self,
                                                                       const KeyboardConstructorArguments* arguments,
                                                                       MonoString* text, MonoString* placeholder)
{
    if (self == nullptr)
        return;
    KeyboardRecord* record = CreateKeyboardRecord();
    record->keyboardType = arguments->keyboardType;
    record->autocorrection = arguments->autocorrection != 0;
    record->multiline = arguments->multiline != 0;
    record->secure = arguments->secure != 0;
    record->alert = arguments->alert != 0;
    record->placeholder = ScriptingStringToStdString(placeholder);
    std::string initialText = ScriptingStringToStdString(text);
    ShowOnScreenKeyboard(SettingsOf(*record), initialText.c_str(), record->placeholder);
    KeyboardRecord** field = GetNativeRecordField<KeyboardRecord>(self);
    if (*field != nullptr)
        DestroyKeyboardRecord(*field);
    *field = record;
}

void TouchScreenKeyboard_Destroy(MonoObject* self)
{
    DestroyOwnedKeyboardRecord(self);
}

MonoString* TouchScreenKeyboard_get_text(MonoObject* self)
{
    if (GetNativeRecord<KeyboardRecord>(self) == nullptr)
        return CStringToScriptingString("");
    return StdStringToScriptingString(GetOnScreenKeyboardText());
}

void TouchScreenKeyboard_set_hideInput(ScriptingBool hide)
{
    SetOnScreenKeyboardHideInput(ScriptingBoolToBool(hide));
}

ScriptingBool TouchScreenKeyboard_get_active(MonoObject* self)
{
    if (GetNativeRecord<KeyboardRecord>(self) == nullptr)
        return 0;
    return BoolToScriptingBool(IsOnScreenKeyboardActive());
}

// Shown again with the settings it was opened with, without initial text.
void TouchScreenKeyboard_set_active(MonoObject* self, ScriptingBool active)
{
    KeyboardRecord* record = GetNativeRecord<KeyboardRecord>(self);
    if (record == nullptr)
        return;
    if (ScriptingBoolToBool(active))
        ShowOnScreenKeyboard(SettingsOf(*record), nullptr, record->placeholder);
    else
        HideOnScreenKeyboardInput();
}

ScriptingBool TouchScreenKeyboard_get_done(MonoObject* self)
{
    if (GetNativeRecord<KeyboardRecord>(self) == nullptr)
        return 0;
    return BoolToScriptingBool(IsOnScreenKeyboardDone());
}

ARDYN_REGISTER_INTERNAL_CALL(TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper, "ArdynEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper")
ARDYN_REGISTER_INTERNAL_CALL(TouchScreenKeyboard_Destroy, "ArdynEngine.TouchScreenKeyboard::Destroy")
ARDYN_REGISTER_INTERNAL_CALL(TouchScreenKeyboard_get_text, "ArdynEngine.TouchScreenKeyboard::get_text")
ARDYN_REGISTER_INTERNAL_CALL(TouchScreenKeyboard_set_hideInput, "ArdynEngine.TouchScreenKeyboard::set_hideInput")
ARDYN_REGISTER_INTERNAL_CALL(TouchScreenKeyboard_get_active, "ArdynEngine.TouchScreenKeyboard::get_active")
ARDYN_REGISTER_INTERNAL_CALL(TouchScreenKeyboard_set_active, "ArdynEngine.TouchScreenKeyboard::set_active")
ARDYN_REGISTER_INTERNAL_CALL(TouchScreenKeyboard_get_done, "ArdynEngine.TouchScreenKeyboard::get_done")
