#pragma once

// Calls from native code into managed methods: a record names the method,
// the target and up to ten arguments, checks that the call makes sense,
// invokes it through the runtime and turns a thrown managed exception into
// one logged error with a processed stack trace. Managed exceptions never
// unwind through native frames: the runtime catches them into the record.

#include <cstdint>
#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingMethod;
class Object;

class ScriptingArguments
{
public:
    enum Kind
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kArray = 6
    };
    enum
    {
        kMaxArguments = 10
    };

    ScriptingArguments();
    void AddBoolean(bool value);
    void AddInt(int value);
    void AddFloat(float value);
    // A new managed string of the UTF-8 text.
    void AddString(const char* text);
    void AddObject(MonoObject* object);
    void AddArray(MonoArray* array);

    void** GetArguments() { return m_Arguments; }
    int GetCount() const { return m_Count; }
    void SetCount(int count) { m_Count = count; }
    int GetKind(int index) const { return m_Kinds[index]; }
    // The parameter count equals the argument count and every object
    // argument (null allowed) is of its parameter's class.
    bool Matches(MonoMethod* method) const;

private:
    bool Add(Kind kind);

    union Value
    {
        int32_t asInt;
        float asFloat;
        uint8_t asBool;
    };
    Value m_Values[kMaxArguments];
    void* m_Arguments[kMaxArguments];
    int m_Kinds[kMaxArguments];
    int m_Count;
};

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethod* method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // The result, or null when the method threw (the exception is kept).
    virtual MonoObject* Invoke(MonoException** exception);
    // Logs why a malformed call is refused.
    virtual bool Check();
    MonoObject* InvokeChecked();

    ScriptingMethod* method = nullptr;
    MonoObject* object = nullptr;
    // Context of the messages this call logs.
    Object* logContext = nullptr;
    bool logException = true;
    MonoException* exception = nullptr;

protected:
    MonoObject* InvokeWithArguments(void** arguments, MonoException** exceptionOut);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethod* method) : ScriptingInvocationNoArgs(method) {}
    // The class's method of that name from the method registry (base
    // classes searched, any signature).
    ScriptingInvocation(MonoClass* klass, const char* methodName);

    MonoObject* Invoke(MonoException** exception) override;
    bool Check() override;
    // Drops the arguments past the method's parameter count.
    void AdjustArgumentCount();
    ScriptingArguments& Arguments() { return m_Arguments; }

private:
    ScriptingArguments m_Arguments;
};

// Invoke with an internal exception slot (the record keeps the exception).
MonoObject* InvokeScriptingInvocation(ScriptingInvocationNoArgs& invocation);
// A boolean result; a thrown exception answers false.
bool InvokeBooleanScriptingInvocation(ScriptingInvocationNoArgs& invocation, MonoException** exception);

// The raw call: through the handle's compiled entry when it has one, else
// the runtime's invoke.
MonoObject* InvokeScriptingMethod(ScriptingMethod& method, MonoObject* object, void** arguments,
                                  MonoException** exception);

// Static calls by name; a missing method is logged, an exception too, and
// the answer is null.
MonoObject* CallScriptingMethodByName(MonoClass* klass, const char* methodName, void** arguments);
MonoObject* CallStaticScriptingMethod(const char* className, const char* methodName, void** arguments);
MonoObject* InvokeStaticScriptingMethod(MonoMethod* method, void** arguments, MonoException** exception);

// What a managed exception says, with its trace processed for the log.
struct ScriptingExceptionInfo
{
    std::string message;
    std::string processedStackTrace;
    std::string stackTrace;
    std::string file;
    int line = -1;
};
// False (after logging why) when reading the exception threw itself.
bool ExtractExceptionInfo(MonoObject* exception, ScriptingExceptionInfo& info);
// Logs the exception once, as an exception entry with its file and line.
void LogScriptingException(MonoObject* exception, Object* context, const char* prefix = "");
// The same with the context's instance ID taken before the call that threw:
// the call may have destroyed the context object.
void LogScriptingExceptionWithContextID(MonoObject* exception, int contextInstanceID, const char* prefix = "");
// Leaves text unchanged when the manager or the managed method is missing.
void PostprocessScriptStackTrace(const char* text, std::string& processed);
