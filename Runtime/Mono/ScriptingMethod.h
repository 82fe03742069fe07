#pragma once

// Method handles: one per runtime method, made by a method factory, which
// also decides whether the method is called through its compiled entry.

#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

// The compiled entry of a parameterless instance method: (this, exception
// slot) -> result.
typedef MonoObject* (*ScriptingDirectEntry)(MonoObject* self, MonoException** exception);

struct ScriptingMethod
{
    MonoMethod* method;
    // Made at the first call (making one compiles a wrapper, and most
    // methods of a script class are never called from native code); null
    // until then, and always for methods called through the runtime's invoke.
    ScriptingDirectEntry directEntry;
    // The signature has an implicit this.
    bool isInstance;
    int parameterCount;
    // The method is called through its compiled entry.
    bool takesDirectEntry;
    // A method whose result is not read (it returns nothing) makes its
    // entry at its kCallsBeforeDirectEntry-th call: the calls before go
    // through the runtime's invoke, whose wrapper all such methods share.
    // The entry costs a wrapper compiled for the method, worth it only for
    // a method called many times: most of a start's calls are the Awake,
    // OnEnable or Start of a few behaviours of a class, called once each.
    bool entryDelayed;
    // The calls of such a method so far, up to the one that makes the entry.
    int callsBeforeEntry;
};

// The call of a method returning nothing that makes its compiled entry.
constexpr int kCallsBeforeDirectEntry = 16;

// Lookup flags of the registry and the factory.
enum ScriptingMethodLookupFlags
{
    kScriptingMethodInstanceOnly = 0x1,
    kScriptingMethodStaticOnly = 0x2,
    kScriptingMethodWithoutParameters = 0x4,
    kScriptingMethodDontSearchBaseClasses = 0x8
};

// The method's compiled entry, made on the first request; null for a method
// called through the runtime's invoke.
ScriptingDirectEntry GetScriptingDirectEntry(ScriptingMethod& method);

// Whether a handle passes the flags (0x8 concerns the search, not the handle).
bool ScriptingMethodPassesFlags(const ScriptingMethod& method, int flags);

// Queries of a method record.
const char* GetScriptingMethodName(const ScriptingMethod& method);
int GetScriptingMethodParameterCount(const ScriptingMethod& method);
bool IsScriptingMethodStatic(const ScriptingMethod& method);
// Null for a void method.
MonoClass* GetScriptingMethodReturnClass(const ScriptingMethod& method);
// Null without parameters.
MonoClass* GetScriptingMethodFirstParameterType(const ScriptingMethod& method);
// The class's own methods (not its bases'), each as its cached record;
// methods without a record are left out.
void GetScriptingMethodsOfClass(MonoClass* klass, std::vector<ScriptingMethod*>& methods);
// The cached record of the override of method for the object's class.
ScriptingMethod* GetScriptingVirtualMethod(MonoObject* object, const ScriptingMethod& method);

class IScriptingMethodFactory
{
public:
    virtual ~IScriptingMethodFactory() = default;
    // The class's own first method of that name whose signature passes the
    // flags, as a new handle; null when there is none.
    virtual ScriptingMethod* FindMethod(MonoClass* klass, const char* name, int flags) = 0;
    // Null (after logging) when the runtime cannot load the method.
    virtual ScriptingMethod* CreateMethod(MonoMethod* method) = 0;
    virtual void ReleaseMethod(ScriptingMethod* method) = 0;
};

class ScriptingMethodFactory_Mono : public IScriptingMethodFactory
{
public:
    ScriptingMethod* FindMethod(MonoClass* klass, const char* name, int flags) override;
    ScriptingMethod* CreateMethod(MonoMethod* method) override;
    void ReleaseMethod(ScriptingMethod* method) override;
};
