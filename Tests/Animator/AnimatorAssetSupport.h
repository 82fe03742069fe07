#pragma once

// The engine the asset tests run in, a stand-in user that records what its
// assets tell it, and writers of asset records in their stored form.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animator/movanta/AvatarConstant.h"
#include "Runtime/Animator/movanta/ControllerConstant.h"
#include "Runtime/Animator/movanta/TOS.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectLinkList.h"

namespace AnimatorTests
{
// (receiver's instance ID, message name) in the order received.
std::vector<std::pair<int, std::string>>& MessageLog();

// An object that links to assets the way an animator does and records the
// messages they send it.
class RecordingUser
{
public:
    RecordingUser();
    ~RecordingUser();
    RecordingUser(const RecordingUser&) = delete;
    RecordingUser& operator=(const RecordingUser&) = delete;

    ObjectLinkList& Links() { return *m_Links; }
    int GetInstanceID() const { return m_Object->GetInstanceID(); }

private:
    Object* m_Object;
    ObjectLinkList* m_Links;
};

// A new object of the class, reset, as a script would create it.
Object* NewAsset(int classID, const char* name);
template <class T>
T* NewAsset(const char* name = "")
{
    return static_cast<T*>(NewAsset(T::kClassID, name));
}

// Reads the record into the object and runs the load steps: the check, then
// OnLoaded.
void LoadFromRecord(Object& object, const dynamic_array<unsigned char>& record);

// An avatar's stored record: name, size, the constant (written with the
// allocator it was built in) and the table.
dynamic_array<unsigned char> AvatarRecord(const char* name, movanta::animation::AvatarConstant& constant,
                                          movanta::memory::Allocator& allocator,
                                          const movanta::TOSVector& table = movanta::TOSVector());

// An animator controller's stored record; clips by instance ID.
dynamic_array<unsigned char> ControllerRecord(const char* name, movanta::animation::ControllerConstant& constant,
                                              movanta::memory::Allocator& allocator, const movanta::TOSVector& table,
                                              const std::vector<int>& clips);
// An override controller's stored record: the base and (original, override)
// pairs, by instance ID.
dynamic_array<unsigned char> OverrideRecord(const char* name, int baseController,
                                            const std::vector<std::pair<int, int>>& overrides);
} // namespace AnimatorTests
