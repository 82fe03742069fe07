#include "Runtime/Bindings/GameCenterScripting.h"

#include <optional>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ModuleInterfaces/IGameCenterScripting.h"

namespace
{
const char kNamespace[] = "ArdynEngine.SocialPlatforms.GameCenter";

MonoClass* FindClass(const char* name)
{
    MonoImage* image = mono_image_loaded("ArdynEngine");
    return image != nullptr ? mono_class_from_name(image, kNamespace, name) : nullptr;
}

MonoMethod* FindMethod(MonoClass* klass, const char* name, int parameters)
{
    MonoMethod* method =
        klass != nullptr ? mono_class_get_method_from_name(klass, name, parameters) : nullptr;
    if (method == nullptr)
        LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                         "Game Center: no result method %s taking %d values", name, parameters);
    return method;
}

void Invoke(MonoMethod* method, MonoObject* target, void** arguments)
{
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, target, arguments, &exception);
    if (exception != nullptr)
        GetIScripting().LogException(exception, nullptr);
}

bool FirstParameterIsBoolean(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    void* iterator = nullptr;
    MonoType* type = signature != nullptr ? mono_signature_get_params(signature, &iterator) : nullptr;
    return type != nullptr && mono_type_get_type(type) == MONO_TYPE_BOOLEAN;
}

MonoObject* Text(const GcText& text)
{
    return text.present ? reinterpret_cast<MonoObject*>(StdStringToScriptingString(text.text)) : nullptr;
}

MonoObject* Image(int32_t instanceID)
{
    return instanceID != 0 ? ObjectToScriptingObject(FindObjectForInstanceID(instanceID)) : nullptr;
}

// A boxed record of the class whose fields are set in declaration order from
// the values (references as objects, others through their address).
class RecordBuilder
{
public:
    explicit RecordBuilder(MonoClass* klass) : m_Class(klass), m_Field(nullptr), m_Iterator(nullptr)
    {
        m_Object = klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
    }
    RecordBuilder& Reference(MonoObject* value)
    {
        if (MonoClassField* field = NextField())
            mono_field_set_value(m_Object, field, value);
        return *this;
    }
    template <class T> RecordBuilder& Value(T value)
    {
        if (MonoClassField* field = NextField())
            mono_field_set_value(m_Object, field, &value);
        return *this;
    }
    MonoObject* Boxed() const { return m_Object; }
    void* Unboxed() const { return m_Object != nullptr ? mono_object_unbox(m_Object) : nullptr; }

private:
    MonoClassField* NextField()
    {
        if (m_Object == nullptr)
            return nullptr;
        while ((m_Field = mono_class_get_fields(m_Class, &m_Iterator)) != nullptr)
        {
            if ((mono_field_get_flags(m_Field) & 0x10) == 0) // not static
                return m_Field;
        }
        return nullptr;
    }

    MonoClass* m_Class;
    MonoObject* m_Object;
    MonoClassField* m_Field;
    void* m_Iterator;
};

RecordBuilder Build(const GcUserProfileData& r)
{
    RecordBuilder record(FindClass("GcUserProfileData"));
    record.Reference(Text(r.userName)).Reference(Text(r.userID)).Value(r.isFriend).Reference(Image(r.image));
    return record;
}

RecordBuilder Build(const GcAchievementDescriptionData& r)
{
    RecordBuilder record(FindClass("GcAchievementDescriptionData"));
    record.Reference(Text(r.identifier))
        .Reference(Text(r.title))
        .Reference(Image(r.image))
        .Reference(Text(r.achievedDescription))
        .Reference(Text(r.unachievedDescription))
        .Value(r.hidden)
        .Value(r.points);
    return record;
}

RecordBuilder Build(const GcAchievementData& r)
{
    RecordBuilder record(FindClass("GcAchievementData"));
    record.Reference(Text(r.identifier))
        .Value(r.percentCompleted)
        .Value(r.completed)
        .Value(r.hidden)
        .Value(r.lastReportedDate);
    return record;
}

// The 64-bit value crosses as its low and high halves.
RecordBuilder Build(const GcScoreData& r)
{
    RecordBuilder record(FindClass("GcScoreData"));
    const uint64_t value = uint64_t(r.value);
    record.Reference(Text(r.category))
        .Value(int32_t(uint32_t(value & 0xffffffffu)))
        .Value(int32_t(uint32_t(value >> 32)))
        .Value(r.date)
        .Reference(Text(r.formattedValue))
        .Reference(Text(r.playerID))
        .Value(r.rank);
    return record;
}

template <class Record> MonoArray* BuildArray(const char* className, const std::vector<Record>& records)
{
    MonoClass* klass = FindClass(className);
    if (klass == nullptr)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), klass, records.size());
    const int elementSize = mono_class_array_element_size(klass);
    for (size_t i = 0; i < records.size(); ++i)
    {
        RecordBuilder record = Build(records[i]);
        mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, elementSize, i), record.Unboxed(), 1,
                                    klass);
    }
    return array;
}

// Attaches a foreign thread for one call; Ready is false when the runtime
// cannot take the thread (or is not running), and the call is dropped.
class AttachedCall
{
public:
    AttachedCall()
    {
        if (IsScriptingRuntimeStarted() && GetScriptingRootDomain() != nullptr)
            m_Scope.emplace(GetScriptingRootDomain());
    }
    bool Ready() const { return m_Scope.has_value() && IsCurrentThreadAttachedToScripting(); }

private:
    std::optional<ScriptingThreadAttachScope> m_Scope;
};

MonoObject* LeaderboardObject(void* handle)
{
    return GetScriptingGCHandleTarget(uint32_t(reinterpret_cast<uintptr_t>(handle)));
}

class GameCenterScripting : public IGameCenterScripting
{
public:
    void Call(const char* method) override
    {
        CallOnPlatform(method, 0, [](MonoMethod* m) { Invoke(m, nullptr, nullptr); });
    }
    void Call(const char* method, int32_t argument) override
    {
        CallOnPlatform(method, 1,
                       [&](MonoMethod* m)
                       {
                           uint8_t flag = argument != 0 ? 1 : 0;
                           void* arguments[1] = {FirstParameterIsBoolean(m) ? static_cast<void*>(&flag)
                                                                            : &argument};
                           Invoke(m, nullptr, arguments);
                       });
    }
    void Call(const char* method, const GcUserProfileData& record, int32_t index) override
    {
        CallWithRecord(method, [&] { return Build(record); }, index);
    }
    void Call(const char* method, const GcAchievementDescriptionData& record, int32_t index) override
    {
        CallWithRecord(method, [&] { return Build(record); }, index);
    }
    void CallWithImage(const char* method, int32_t image, int32_t index) override
    {
        CallOnPlatform(method, 2,
                       [&](MonoMethod* m)
                       {
                           void* arguments[2] = {Image(image), &index};
                           Invoke(m, nullptr, arguments);
                       });
    }
    void Call(const char* method, const std::vector<GcAchievementData>& records) override
    {
        CallWithArray(method, records, "GcAchievementData");
    }
    void Call(const char* method, const std::vector<GcScoreData>& records) override
    {
        CallWithArray(method, records, "GcScoreData");
    }

    void CallLeaderboard(void* leaderboard, const char* method,
                         const std::vector<GcScoreData>& scores) override
    {
        CallOnLeaderboard(leaderboard, method,
                          [&](auto invoke) { invoke(BuildArray("GcScoreData", scores)); });
    }
    void CallLeaderboard(void* leaderboard, const char* method, const GcScoreData& score) override
    {
        CallOnLeaderboard(leaderboard, method,
                          [&](auto invoke)
                          {
                              RecordBuilder record = Build(score);
                              invoke(record.Unboxed());
                          });
    }
    void CallLeaderboard(void* leaderboard, const char* method, uint32_t value) override
    {
        CallOnLeaderboard(leaderboard, method, [&](auto invoke) { invoke(&value); });
    }
    void CallLeaderboard(void* leaderboard, const char* method, const std::string& text) override
    {
        CallOnLeaderboard(leaderboard, method,
                          [&](auto invoke) { invoke(StdStringToScriptingString(text)); });
    }
    void ReleaseLeaderboard(void* leaderboard) override { ReleaseGcLeaderboard(leaderboard); }

    int32_t CreateImage(int width, int height, const uint8_t* png, size_t pngLength) override
    {
        Texture2D* texture = CreateTexture2DObject();
        if (texture == nullptr)
            return 0;
        if (!texture->InitTexture(width, height, kTexFormatARGB32, 0, 1))
        {
            DeleteObject(texture);
            return 0;
        }
        if (png != nullptr && pngLength != 0)
            LoadImageIntoTexture(*texture, png, pngLength, false, false);
        else
            texture->OnLoaded(kOnLoadedCreatedOrCloned);
        return texture->GetInstanceID();
    }

private:
    static MonoClass* Platform() { return FindClass("GameCenterPlatform"); }

    // The leaderboard's one-argument method, called with the value that
    // withArgument hands to invoke; the value is made only once the method is
    // found, and a leaderboard whose object is gone drops the call.
    template <class WithArgument>
    static void CallOnLeaderboard(void* leaderboard, const char* method, WithArgument withArgument)
    {
        AttachedCall attach;
        if (!attach.Ready())
            return;
        MonoObject* target = LeaderboardObject(leaderboard);
        MonoMethod* m = target != nullptr ? FindMethod(mono_object_get_class(target), method, 1) : nullptr;
        if (m == nullptr)
            return;
        withArgument(
            [&](void* argument)
            {
                void* arguments[1] = {argument};
                Invoke(m, target, arguments);
            });
    }

    // The platform class's static method taking that many values, handed to
    // call on an attached thread; a missing method is logged and the call
    // dropped.
    template <class Body> static void CallOnPlatform(const char* method, int parameters, Body call)
    {
        AttachedCall attach;
        if (!attach.Ready())
            return;
        if (MonoMethod* m = FindMethod(Platform(), method, parameters))
            call(m);
    }

    template <class Make> static void CallWithRecord(const char* method, Make make, int32_t index)
    {
        CallOnPlatform(method, 2,
                       [&](MonoMethod* m)
                       {
                           RecordBuilder record = make();
                           void* arguments[2] = {record.Unboxed(), &index};
                           Invoke(m, nullptr, arguments);
                       });
    }

    template <class Record>
    static void CallWithArray(const char* method, const std::vector<Record>& records, const char* className)
    {
        CallOnPlatform(method, 1,
                       [&](MonoMethod* m)
                       {
                           void* arguments[1] = {BuildArray(className, records)};
                           Invoke(m, nullptr, arguments);
                       });
    }
};
} // namespace

void InstallGameCenterScripting()
{
    static GameCenterScripting scripting;
    SetIGameCenterScripting(&scripting);
}

void* HoldGcLeaderboard(MonoObject* leaderboard)
{
    return reinterpret_cast<void*>(uintptr_t(CreateScriptingGCHandle(leaderboard)));
}

void ReleaseGcLeaderboard(void* handle)
{
    if (handle != nullptr)
        FreeScriptingGCHandle(uint32_t(reinterpret_cast<uintptr_t>(handle)));
}
