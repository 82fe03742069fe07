/*
 * Connects native engine code with the Mono runtime: it raises managed exceptions, converts
 * strings, reaches into arrays and object fields, creates objects and answers questions about
 * classes and attributes. The raising functions meet in RaiseInClass, which leaves the exception
 * pending instead of unwinding, so the native caller runs on and has to return by itself. The byte
 * offsets of a script object's instance ID and native pointer are shared state, which
 * SetScriptingObjectFieldOffsets has to set before the accessors meet a layout other than the
 * default. Many queries accept null and answer null, zero, false or an empty text, but the array
 * element helpers and the object setters need a real object.
 */
#include "Runtime/Objects/ScriptingUtility.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/Utilities/UTF8.h"
#include "Runtime/Objects/IScripting.h"

// Stores an exception for the current thread; the runtime throws it once the running internal call
// returns to managed code.
extern "C" mono_bool mono_runtime_set_pending_exception(MonoException* exc, mono_bool overwrite);

namespace
{
// A longer message is cut by vsnprintf to 5119 characters and the terminator.
const size_t kExceptionMessageSize = 5120;
const size_t kAsciiFastPathLimit = 256;

// Measured from ArdynEngine.Object when the engine assembly loads; until
// then the fields sit right after the runtime's two-word object header.
int gInstanceIDOffset = int(2 * sizeof(void*));
// With 8-byte pointers the defaults are 16 for the instance ID and 24 for the pointer: the int
// takes a whole pointer's room, since the pointer behind it is aligned.
int gCachedPtrOffset = int(2 * sizeof(void*) + sizeof(void*));

// Both tests count: the root domain shows that the runtime has started, the current domain that
// this thread is attached to it.
bool RuntimeIsUp()
{
    return mono_get_root_domain() != nullptr && mono_domain_get() != nullptr;
}

// Formats the message and makes the exception pending on this thread. klass only selects the
// assembly in which the exception class is looked up by name; null selects the core library.
void RaiseInClass(MonoClass* klass, const char* nameSpace, const char* className, const char* format,
                  va_list args)
{
    char message[kExceptionMessageSize];
    std::vsnprintf(message, sizeof(message), format, args);
    // Without a runtime no exception object can be made, so the error goes to the log under its
    // full class name instead.
    if (!RuntimeIsUp())
    {
        LogMessageFormat("", 0, kLogModeError, "%s.%s: %s", nameSpace, className, message);
        return;
    }
    MonoException* exception = nullptr;
    if (klass != nullptr)
        exception = mono_exception_from_name_msg(mono_class_get_image(klass), nameSpace, className, message);
    else
        exception = mono_exception_from_name_msg(mono_get_corlib(), nameSpace, className, message);
    // The true lets this exception replace one that is already pending, so after two raises in one
    // call the script sees the second.
    mono_runtime_set_pending_exception(exception, true);
}
} // namespace

void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseInClass(nullptr, nameSpace, className, format, args);
    va_end(args);
}

// A variadic function can't pass its "..." on to another one, so each generated function opens its
// own va_list and hands that over.
#define ARDYN_DEFINE_RAISE(Function, NameSpace, ClassName)                                                   \
    void Function(const char* format, ...)                                                                   \
    {                                                                                                        \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        RaiseInClass(nullptr, NameSpace, ClassName, format, args);                                           \
        va_end(args);                                                                                        \
    }

ARDYN_DEFINE_RAISE(RaiseNullReferenceException, "System", "NullReferenceException")
ARDYN_DEFINE_RAISE(RaiseIndexOutOfRangeException, "System", "IndexOutOfRangeException")
ARDYN_DEFINE_RAISE(RaiseArgumentException, "System", "ArgumentException")
ARDYN_DEFINE_RAISE(RaiseSecurityException, "System.Security", "SecurityException")
#undef ARDYN_DEFINE_RAISE

void RaiseArdynException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The engine's own exception class lies outside the core library, so the class is passed along
    // for its assembly. If the engine class isn't found, the base exception class takes its place;
    // if the runtime is down, klass stays null and the literal names serve the log line.
    MonoClass* klass = RuntimeIsUp() ? GetIScripting().GetEngineClass("ArdynException") : nullptr;
    if (klass == nullptr && RuntimeIsUp())
        klass = mono_get_exception_class();
    RaiseInClass(klass, klass != nullptr ? mono_class_get_namespace(klass) : "ArdynEngine",
                 klass != nullptr ? mono_class_get_name(klass) : "ArdynException", format, args);
    va_end(args);
}

void RaiseNullExceptionForObject()
{
    RaiseManagedException("System", "NullReferenceException", "%s", "");
}

void RaiseSystemException(const char* className, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseInClass(nullptr, "System", className, format, args);
    va_end(args);
}

// Hands the value back even when it is null: the exception is only pending at that point, so the
// caller still has to test the result before using it.
MonoObject* ThrowIfScriptingNull(MonoObject* value)
{
    if (value == nullptr)
        RaiseNullReferenceException("(null)");
    return value;
}

MonoString* CreateScriptingStringWithLength(const char* text, size_t length)
{
    // UTF-16 never needs more units than UTF-8 needs bytes: one to three bytes become one unit,
    // four bytes become two. So length units are enough, and the extra one keeps the buffer from
    // being empty when length is 0.
    std::vector<uint16_t> units(length + 1);
    const uint8_t* source = reinterpret_cast<const uint8_t*>(text);
    uint16_t* target = units.data();
    const int result =
        ConvertUTF8toUTF16Core(&source, source + length, &target, units.data() + units.size(), false);
    // A failed conversion gives the empty string, not the part converted so far.
    if (result != kUTFConversionOK)
        return mono_string_empty(mono_domain_get());
    // The converter has moved target behind the last unit written, so the difference is the
    // length: the three bytes of a euro sign give 1.
    return mono_string_new_utf16(mono_domain_get(), units.data(), int32_t(target - units.data()));
}

MonoString* CreateScriptingString(const char* text)
{
    return CreateScriptingStringWithLength(text != nullptr ? text : "",
                                           text != nullptr ? std::strlen(text) : 0);
}

MonoString* CreateScriptingStringFromUtf16(const uint16_t* text, size_t length)
{
    return mono_string_new_utf16(mono_domain_get(), text, int32_t(length));
}

// Units of 128 and above fail, so 'A' (65) passes and an e with acute accent (233) does not. An
// empty range counts as ASCII.
bool IsAsciiUtf16(const uint16_t* characters, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (characters[i] >= 128)
            return false;
    }
    return true;
}

// Checks and narrows in one pass. On false the destination already holds the characters before the
// offending one, so its content must be dropped. No terminator is written.
bool CopyAsciiUtf16(char* destination, const uint16_t* characters, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (characters[i] >= 128)
            return false;
        destination[i] = char(characters[i]);
    }
    return true;
}

TempString ScriptingStringToTempString(MonoString* string)
{
    if (string == nullptr)
        return TempString();
    const size_t length = size_t(mono_string_length(string));
    const uint16_t* characters = reinterpret_cast<const uint16_t*>(mono_string_chars(string));
    // Short ASCII text is narrowed on the stack, without a heap buffer from the runtime. A text of
    // exactly 256 units still fits, because the length is passed on and no terminator is needed;
    // 257 units take the path below.
    if (length <= kAsciiFastPathLimit)
    {
        char buffer[kAsciiFastPathLimit];
        if (CopyAsciiUtf16(buffer, characters, length))
            return TempString(buffer, length);
    }
    char* text = mono_string_to_utf8(string);
    TempString result(text != nullptr ? text : "");
    // The runtime allocated this buffer for the caller, so it goes back through mono_free after
    // the result has been built from it.
    mono_free(text);
    return result;
}

std::string ScriptingStringToStdString(MonoString* string)
{
    const TempString text = ScriptingStringToTempString(string);
    return std::string(text.data(), text.size());
}

int GetScriptingStringLength(MonoString* string)
{
    return string != nullptr ? int(mono_string_length(string)) : 0;
}

// The array must not be null here; GetScriptingArrayLength is the variant that answers 0 for null.
int GetScriptingArrayLengthNoCheck(MonoArray* array)
{
    return int(mono_array_length(array));
}

int GetScriptingArrayLength(MonoArray* array)
{
    return array != nullptr ? int(mono_array_length(array)) : 0;
}

// Does no bounds check, and elementSize must be the array's real element size: index 3 with size 4
// lies 12 bytes behind the first element.
void* GetScriptingArrayElementAddress(MonoArray* array, int index, int elementSize)
{
    return mono_array_addr_with_size(array, elementSize, uintptr_t(index));
}

MonoObject* GetScriptingArrayElement(MonoArray* array, int index)
{
    return *static_cast<MonoObject**>(GetScriptingArrayElementAddress(array, index, sizeof(MonoObject*)));
}

void SetScriptingArrayElement(MonoArray* array, int index, MonoObject* value)
{
    // The reference is stored through the write barrier, which tells a generational collector
    // about it; a plain store could leave the collector unaware that the array keeps value alive.
    mono_gc_wbarrier_set_arrayref(array, GetScriptingArrayElementAddress(array, index, sizeof(MonoObject*)),
                                  value);
}

// Both offsets are in bytes from the start of the object, header included. They are plain globals
// without a lock, so they have to be set before other threads use the accessors.
void SetScriptingObjectFieldOffsets(int instanceIDOffset, int cachedPtrOffset)
{
    gInstanceIDOffset = instanceIDOffset;
    gCachedPtrOffset = cachedPtrOffset;
}

// Returns 0 for a null reference, which is also the ID that stands for no object in a PPtr.
int GetInstanceIDFromScriptingObject(MonoObject* object)
{
    if (object == nullptr)
        return 0;
    int instanceID;
    std::memcpy(&instanceID, reinterpret_cast<char*>(object) + gInstanceIDOffset, sizeof(instanceID));
    return instanceID;
}

void* GetCachedPtrFromScriptingObject(MonoObject* object)
{
    if (object == nullptr)
        return nullptr;
    void* pointer;
    std::memcpy(&pointer, reinterpret_cast<char*>(object) + gCachedPtrOffset, sizeof(pointer));
    return pointer;
}

void SetInstanceIDOnScriptingObject(MonoObject* object, int instanceID)
{
    std::memcpy(reinterpret_cast<char*>(object) + gInstanceIDOffset, &instanceID, sizeof(instanceID));
}

// The pointer is native memory and no managed reference, so it is written without a write barrier
// and the collector doesn't track it. The object must not be null.
void SetCachedPtrOnScriptingObject(MonoObject* object, void* pointer)
{
    std::memcpy(reinterpret_cast<char*>(object) + gCachedPtrOffset, &pointer, sizeof(pointer));
}

// True when the class or one of its ancestors is an imported one or is ContextBoundObject itself,
// so a class derived from either is caught too.
bool IsScriptingClassCreatedThroughProxy(MonoClass* klass)
{
    // The import flag of the type attributes.
    constexpr uint32_t kTypeAttributeImport = 0x1000;
    // Looked up once, on the first call, so the core library has to be loaded by then.
    static MonoClass* const contextBound =
        mono_class_from_name(mono_get_corlib(), "System", "ContextBoundObject");
    for (MonoClass* at = klass; at != nullptr; at = mono_class_get_parent(at))
    {
        if ((mono_class_get_flags(at) & kTypeAttributeImport) != 0 || at == contextBound)
            return true;
    }
    return false;
}

MonoObject* NewScriptingObject(MonoClass* klass)
{
    if (klass == nullptr || IsScriptingClassCreatedThroughProxy(klass))
        return nullptr;
    // This only allocates zeroed memory. No constructor has run yet;
    // CallScriptingDefaultConstructor does that as a separate step.
    return mono_object_new(mono_domain_get(), klass);
}

// Runs the parameterless constructor that the object's own class declares. If there is none, it
// returns quietly with a null exception, just as after a successful run. The object must not be
// null.
void RunScriptingDefaultConstructor(MonoObject* object, MonoException** exception)
{
    *exception = nullptr;
    MonoClass* klass = mono_object_get_class(object);
    void* iterator = nullptr;
    MonoMethod* constructor = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        // Static constructors are named ".cctor", so this comparison leaves only instance
        // constructors.
        if (std::strcmp(mono_method_get_name(method), ".ctor") != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
        {
            LogMessageFormat("", 0, kLogModeError, "Error looking up signature for method %s.%s",
                             mono_class_get_name(klass), mono_method_get_name(method));
            // One constructor with an unreadable signature doesn't end the search, since a later
            // one may still be the parameterless one.
            continue;
        }
        if (mono_signature_get_param_count(signature) == 0)
        {
            constructor = method;
            break;
        }
    }
    if (constructor == nullptr)
        return;
    if (mono_domain_get() == nullptr)
    {
        LogMessage("Thread is not attached to scripting runtime", 0, "", 0, 0x40001);
        return;
    }
    MonoObject* thrown = nullptr;
    // With a place to put it, the runtime hands back an exception from the constructor instead of
    // treating it as unhandled.
    mono_runtime_invoke(constructor, object, nullptr, &thrown);
    *exception = reinterpret_cast<MonoException*>(thrown);
}

// An exception from the constructor ends in the log; the caller isn't told and keeps an object
// that may be only partly set up.
void CallScriptingDefaultConstructor(MonoObject* object)
{
    if (object == nullptr)
        return;
    MonoException* exception = nullptr;
    RunScriptingDefaultConstructor(object, &exception);
    if (exception != nullptr)
        GetIScripting().LogException(reinterpret_cast<MonoObject*>(exception), nullptr);
}

bool IsScriptingBooleanTrue(MonoObject* object)
{
    // The class is compared before unboxing, because only a boxed value has data to unbox. Null
    // and objects of other classes count as false.
    return object != nullptr && mono_object_get_class(object) == mono_get_boolean_class() &&
           *static_cast<uint8_t*>(mono_object_unbox(object)) != 0;
}

MonoClass* GetScriptingObjectClass(MonoObject* object)
{
    return object != nullptr ? mono_object_get_class(object) : nullptr;
}

// Returns the object in a reference field, or creates one of the field's declared type when the
// field is null. With store false the new object goes only to the caller and the field stays null,
// so another call creates another object.
MonoObject* GetOrCreateScriptingFieldObject(MonoClassField* field, void* holder, bool holderIsUnboxedValue,
                                            bool store)
{
    if (holder == nullptr)
        return nullptr;
    // For example, with 8-byte pointers a field reported at offset 24 lies 24 - 16 = 8 bytes into
    // the raw value.
    int offset = int(mono_field_get_offset(field));
    // Offsets count the object header, which a value's raw data lacks.
    if (holderIsUnboxedValue)
        offset -= int(2 * sizeof(void*));
    MonoObject** slot = reinterpret_cast<MonoObject**>(static_cast<char*>(holder) + offset);
    if (*slot != nullptr)
        return *slot;
    MonoClass* klass = mono_class_from_mono_type(mono_field_get_type(field));
    MonoObject* created = NewScriptingObject(klass);
    // Classes that NewScriptingObject declines to create leave the field null.
    if (created == nullptr)
        return nullptr;
    CallScriptingDefaultConstructor(created);
    if (store)
    {
        if (holderIsUnboxedValue)
            *slot = created;
        else
            mono_gc_wbarrier_set_field(static_cast<MonoObject*>(holder), slot, created);
    }
    return created;
}

// The true pins the object: until the handle is freed it is neither collected nor moved. Each
// handle therefore needs its FreeScriptingGCHandle.
uint32_t CreateScriptingGCHandle(MonoObject* object)
{
    return mono_gchandle_new(object, true);
}

void FreeScriptingGCHandle(uint32_t handle)
{
    if (handle != 0)
        mono_gchandle_free(handle);
}

// Handle 0 means that there is no handle, both here and when freeing.
MonoObject* GetScriptingGCHandleTarget(uint32_t handle)
{
    return handle != 0 ? mono_gchandle_get_target(handle) : nullptr;
}

const char* GetScriptingClassName(MonoClass* klass)
{
    return klass != nullptr ? mono_class_get_name(klass) : "";
}

const char* GetScriptingClassNamespace(MonoClass* klass)
{
    return klass != nullptr ? mono_class_get_namespace(klass) : "";
}

MonoClass* GetScriptingParentClass(MonoClass* klass)
{
    return klass != nullptr ? mono_class_get_parent(klass) : nullptr;
}

bool IsScriptingSubclassOf(MonoClass* klass, MonoClass* parent)
{
    // The last argument makes interfaces count as parents too. A class also counts as a subclass
    // of itself.
    return klass != nullptr && parent != nullptr && mono_class_is_subclass_of(klass, parent, true);
}

bool IsScriptingEnum(MonoClass* klass)
{
    return klass != nullptr && mono_class_is_enum(klass);
}

const char* GetScriptingClassImageName(MonoClass* klass)
{
    return klass != nullptr ? mono_image_get_name(mono_class_get_image(klass)) : "";
}

// The name alone would also match a class List`1 from a script assembly, so the image has to be
// the core library as well.
bool IsScriptingGenericList(MonoClass* klass)
{
    return klass != nullptr && std::strcmp(mono_class_get_name(klass), "List`1") == 0 &&
           mono_class_get_image(klass) == mono_get_corlib();
}

MonoClassField* GetScriptingListField(MonoClass* klass)
{
    if (!IsScriptingGenericList(klass))
        return nullptr;
    // The second instance field: constants and statics come first in the
    // class-library's declaration.
    const uint32_t kFieldStatic = 0x10;
    void* iterator = nullptr;
    int instanceFields = 0;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        // The counter only moves for instance fields, as the static test comes first. With the
        // fields const, static, A, B it reaches 1 at A and 2 at B, and B is returned.
        if ((mono_field_get_flags(field) & kFieldStatic) == 0 && ++instanceFields == 2)
            return field;
    }
    return nullptr;
}

MonoClass* GetScriptingFieldClass(MonoClassField* field)
{
    return field != nullptr ? mono_class_from_mono_type(mono_field_get_type(field)) : nullptr;
}

MonoClass* GetScriptingTypeClass(MonoType* type)
{
    return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
}

MonoObject* GetScriptingTypeObject(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    return reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)));
}

MonoClass* GetScriptingClassOfTypeObject(MonoObject* typeObject)
{
    if (typeObject == nullptr)
        return nullptr;
    MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(typeObject));
    return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
}

bool IsScriptingFieldPublic(uint32_t fieldFlags)
{
    // The access level is a number in the low bits, not a set of flags, so it is compared as a
    // whole: a public static field, 0x16, gives 6 and passes, while a private one, 0x1, gives 1.
    return (fieldFlags & 0xF) == 6;
}

namespace
{
// Frees the attribute list the runtime made for one query.
bool AttributesHold(MonoCustomAttrInfo* attributes, MonoClass* attributeClass)
{
    if (attributes == nullptr)
        return false;
    const bool found = attributeClass != nullptr && mono_custom_attrs_has_attr(attributes, attributeClass);
    // A list marked as cached still belongs to the runtime, which may hand it out again; only an
    // uncached one is the caller's to free.
    if (!attributes->cached)
        mono_custom_attrs_free(attributes);
    return found;
}
} // namespace

bool ScriptingClassHasAttribute(MonoClass* klass, MonoClass* attributeClass)
{
    return klass != nullptr && AttributesHold(mono_custom_attrs_from_class(klass), attributeClass);
}

bool ScriptingFieldHasAttribute(MonoClass* klass, MonoClassField* field, MonoClass* attributeClass)
{
    return klass != nullptr && field != nullptr &&
           AttributesHold(mono_custom_attrs_from_field(klass, field), attributeClass);
}

bool ScriptingMethodHasAttribute(MonoMethod* method, MonoClass* attributeClass)
{
    return method != nullptr && AttributesHold(mono_custom_attrs_from_method(method), attributeClass);
}

std::string FormatUnsupportedEnumTypeError(MonoClassField* field)
{
    char* typeName = mono_type_get_name(mono_field_get_type(field));
    const std::string text = FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'",
                                          typeName != nullptr ? typeName : "", mono_field_get_name(field),
                                          mono_class_get_name(mono_field_get_parent(field)));
    // The type name was allocated for this call and can go now, since the text holds its own copy.
    // The other two names belong to the runtime's metadata and are not freed.
    mono_free(typeName);
    return text;
}

namespace
{
bool ReadLocation(const std::string& trace, size_t from, size_t& next, std::string& file, int& line)
{
    const size_t at = trace.find("(at ", from);
    if (at == std::string::npos)
        return false;
    const size_t colon = trace.find(':', at + 4);
    if (colon == std::string::npos)
        return false;
    file = trace.substr(at + 4, colon - (at + 4));
    for (char& c : file)
        c = c == '\\' ? '/' : c;
    // atoi stops at the first character that isn't a digit, so the closing bracket needs no
    // handling.
    line = std::atoi(trace.c_str() + colon + 1);
    next = colon + 1;
    return true;
}
} // namespace

// The result doesn't say whether a location was found: file and line are also filled when it
// returns false for a first frame that is relative or inside the project. True means that the
// first frame lay outside. Without any location the outputs keep their old values.
bool ExtractFileAndLineFromStackTrace(const std::string& stackTrace, int& line, std::string& file)
{
    std::string firstFile;
    int firstLine = 0;
    size_t next = 0;
    if (!ReadLocation(stackTrace, 0, next, firstFile, firstLine))
        return false;
    file = firstFile;
    line = firstLine;
    const std::string& current = GetCurrentDirectory();
    const bool underProject = !current.empty() && firstFile.compare(0, current.size(), current) == 0;
    if (underProject || firstFile.empty() || firstFile[0] != '/')
        return false;
    // The first frame is engine code outside the project: the first frame
    // with a project-relative file is the user's.
    std::string candidate;
    int candidateLine = 0;
    // next serves as both start and output, which works because from is taken by value. After
    // /build/X.cs:10, a frame Assets/P.cs:7 replaces the result with that file and 7; if no
    // relative frame follows, the first location stays.
    while (ReadLocation(stackTrace, next, next, candidate, candidateLine))
    {
        if (!candidate.empty() && candidate[0] != '/')
        {
            file = candidate;
            line = candidateLine;
            break;
        }
    }
    return true;
}
