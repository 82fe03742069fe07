#pragma once

// The layer through which engine code touches managed values: exceptions
// with formatted messages, strings both ways, array elements, the two fields
// of a managed engine object, class queries, default constructors and GC
// handles. Thin wrappers over the managed runtime; every one runs on a
// thread attached to the runtime. Layouts are the runtime's own (64-bit
// here), read through its accessors or measured once at start-up.

#include <cstdint>
#include <string>

#include "Runtime/Core/EngineString.h"

// Declared as the runtime's headers declare them.
typedef struct _MonoClass MonoClass;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;
typedef struct _MonoArray MonoArray;
typedef struct _MonoException MonoException;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoType MonoType;

// Managed exceptions. They are set as the runtime's pending exception, which
// it throws when the internal call that raised it returns: the caller
// returns at once after raising, so no managed exception ever unwinds
// through native frames. The message is cut at 5119 bytes.
void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// ArdynEngine.ArdynException of the engine's managed image (logged as an
// error when the runtime is not running).
void RaiseArdynException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullExceptionForObject();
// An exception of the class-library namespace "System".
void RaiseSystemException(const char* className, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The value when it is not null; raises NullReferenceException "(null)"
// otherwise (the caller returns at once).
MonoObject* ThrowIfScriptingNull(MonoObject* value);
// The exception most recently raised on this thread and not yet thrown
// (for tests of internal calls run without a managed caller); clears it.
MonoException* TakePendingScriptingException();

// Strings. Text the runtime rejects as UTF-8 gives the empty managed string.
MonoString* CreateScriptingString(const char* text);
MonoString* CreateScriptingStringWithLength(const char* text, size_t length);
MonoString* CreateScriptingStringFromUtf16(const uint16_t* text, size_t length);
// Null gives the empty string. Up to 256 characters all below 128 are copied
// without the runtime; anything else goes through its UTF-8 conversion.
TempString ScriptingStringToTempString(MonoString* string);
std::string ScriptingStringToStdString(MonoString* string);
int GetScriptingStringLength(MonoString* string);
bool IsAsciiUtf16(const uint16_t* characters, size_t count);
// False at the first character of 128 or above (destination holds the part
// before it).
bool CopyAsciiUtf16(char* destination, const uint16_t* characters, size_t count);

// Arrays; indexes are not checked.
int GetScriptingArrayLength(MonoArray* array);
int GetScriptingArrayLengthNoCheck(MonoArray* array);
void* GetScriptingArrayElementAddress(MonoArray* array, int index, int elementSize);
MonoObject* GetScriptingArrayElement(MonoArray* array, int index);
void SetScriptingArrayElement(MonoArray* array, int index, MonoObject* value);

// The instance ID and cached native pointer of a managed engine object; 0
// and null for null. Their offsets are measured from ArdynEngine.Object when
// the engine assembly loads.
void SetScriptingObjectFieldOffsets(int instanceIDOffset, int cachedPtrOffset);
int GetInstanceIDFromScriptingObject(MonoObject* object);
void* GetCachedPtrFromScriptingObject(MonoObject* object);
void SetInstanceIDOnScriptingObject(MonoObject* object, int instanceID);
void SetCachedPtrOnScriptingObject(MonoObject* object, void* pointer);

// Objects.
// True for a class whose objects the runtime makes through a proxy, running
// managed code of its own that may throw where nothing can catch it: a COM
// import (or a class below one) and a context-bound class. No such class
// exists on the device, so the engine never creates one.
bool IsScriptingClassCreatedThroughProxy(MonoClass* klass);
// A new object of the class, no constructor run; null for null and for a
// class created through a proxy.
MonoObject* NewScriptingObject(MonoClass* klass);
// Runs the class's own parameterless constructor when it has one; the
// exception it throws comes back through exception.
void RunScriptingDefaultConstructor(MonoObject* object, MonoException** exception);
// The same, logging the exception; null does nothing.
void CallScriptingDefaultConstructor(MonoObject* object);
bool IsScriptingBooleanTrue(MonoObject* object);
MonoClass* GetScriptingObjectClass(MonoObject* object);
// The object the reference field holds in a managed object (or, with
// holderIsUnboxedValue, in a value's raw data); a null field gets a new
// object of its class, stored when store is set.
MonoObject* GetOrCreateScriptingFieldObject(MonoClassField* field, void* holder, bool holderIsUnboxedValue,
                                            bool store);

// GC handles keep their object alive and in place.
uint32_t CreateScriptingGCHandle(MonoObject* object);
void FreeScriptingGCHandle(uint32_t handle);
MonoObject* GetScriptingGCHandleTarget(uint32_t handle);

// Classes.
const char* GetScriptingClassName(MonoClass* klass);
const char* GetScriptingClassNamespace(MonoClass* klass);
const char* GetScriptingClassImageName(MonoClass* klass);
MonoClass* GetScriptingParentClass(MonoClass* klass);
// klass is parent, derives from it or implements it.
bool IsScriptingSubclassOf(MonoClass* klass, MonoClass* parent);
bool IsScriptingEnum(MonoClass* klass);
// The class-library's List`1 (any element type), and for such a class the
// field after its items array (the count); null otherwise.
bool IsScriptingGenericList(MonoClass* klass);
MonoClassField* GetScriptingListField(MonoClass* klass);
MonoClass* GetScriptingFieldClass(MonoClassField* field);
MonoClass* GetScriptingTypeClass(MonoType* type);
// The reflection type object of the class in the current domain; null for
// null. GetScriptingClassOfTypeObject is the way back.
MonoObject* GetScriptingTypeObject(MonoClass* klass);
MonoClass* GetScriptingClassOfTypeObject(MonoObject* typeObject);
// The access bits of a field's attribute flags say public.
bool IsScriptingFieldPublic(uint32_t fieldFlags);
// Whether the custom attributes of the class, the class's field or the
// method hold one of the attribute class; false when there are none.
bool ScriptingClassHasAttribute(MonoClass* klass, MonoClass* attributeClass);
bool ScriptingFieldHasAttribute(MonoClass* klass, MonoClassField* field, MonoClass* attributeClass);
bool ScriptingMethodHasAttribute(MonoMethod* method, MonoClass* attributeClass);
// "Unsupported enum type '...' used for field '...' in class '...'".
std::string FormatUnsupportedEnumTypeError(MonoClassField* field);

// Exceptions' text: message, processed stack trace, raw trace, file and the
// line of the first user frame (-1 when none).
bool ExtractFileAndLineFromStackTrace(const std::string& stackTrace, int& line, std::string& file);
