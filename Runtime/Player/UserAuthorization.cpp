/*
 * Tracks the allowed modes as bits and runs one permission request at a time.
 * RequestUserAuthorization stores the modes and a pending operation, GetAuthorizationDialog shows
 * a dialog as long as modes are stored, and ReplyToUserAuthorizationRequest clears both and
 * completes the operation.
 */
#include "Runtime/Player/UserAuthorization.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/PPtr.h"

namespace
{
// Modes 1 and 2 need no permission in this player.
const uint32_t kInitiallyAuthorizedModes = 3;

UserAuthorizationDialogProvider gDefaultDialogProvider;
UserAuthorizationDialogProvider* gDialogProvider = &gDefaultDialogProvider;
} // namespace

bool UserAuthorizationDialogProvider::DialogObjectExists(int instanceID)
{
    return DereferencePPtr(instanceID) != nullptr;
}

void UserAuthorizationDialogProvider::DestroyDialogObject(int instanceID)
{
    DestroyObjectImmediate(DereferencePPtr(instanceID));
}

void SetUserAuthorizationDialogProvider(UserAuthorizationDialogProvider* provider)
{
    gDialogProvider = provider != nullptr ? provider : &gDefaultDialogProvider;
}

UserAuthorizationManager::UserAuthorizationManager()
    : m_AuthorizedModes(kInitiallyAuthorizedModes), m_RequestedModes(0), m_PendingOperation(nullptr),
      m_DialogInstanceID(0)
{
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(uint32_t modes)
{
    if (m_PendingOperation != nullptr)
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return ARDYN_NEW(UserAuthorizationManagerErrorOperation, kMemDefault)();
    }
    // Asking for 0 also ends here, so the modes of a stored request are never 0; IsDone and
    // GetAuthorizationDialog read 0 as no request.
    if (HasUserAuthorization(modes))
        return ARDYN_NEW(UserAuthorizationManagerErrorOperation, kMemDefault)();

    m_RequestedModes = modes;
    m_PendingOperation = ARDYN_NEW(UserAuthorizationManagerOperation, kMemDefault)(*this);
    // The manager's own reference, next to the caller's, keeps the operation alive until the reply
    // even if the caller lets go.
    m_PendingOperation->Retain();
    return m_PendingOperation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted, bool)
{
    if (granted)
        m_AuthorizedModes |= m_RequestedModes;
    // Cleared before the callback runs, because the operation's IsDone looks at this value.
    m_RequestedModes = 0;
    if (m_PendingOperation != nullptr)
    {
        AsyncOperation* operation = m_PendingOperation;
        // Cleared first so that the callback may start a new request without being refused; the
        // local pointer still releases the old one.
        m_PendingOperation = nullptr;
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

MonoBehaviour* UserAuthorizationManager::GetAuthorizationDialog()
{
    if (m_RequestedModes == 0)
    {
        if (m_DialogInstanceID != 0 && gDialogProvider->DialogObjectExists(m_DialogInstanceID))
            gDialogProvider->DestroyDialogObject(m_DialogInstanceID);
        m_DialogInstanceID = 0;
        return nullptr;
    }
    // The object may have been destroyed elsewhere since the last event, so a remembered ID is
    // checked and the dialog made anew.
    if (m_DialogInstanceID == 0 || !gDialogProvider->DialogObjectExists(m_DialogInstanceID))
        m_DialogInstanceID = gDialogProvider->CreateDialogObject();
    if (m_DialogInstanceID == 0)
        return nullptr;
    return gDialogProvider->GetDialogBehaviour(m_DialogInstanceID);
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager manager;
    return manager;
}
