#pragma once

#include <cstdint>

#include "Runtime/Serialize/AsyncOperation.h"

class MonoBehaviour;
class Object;

// Stand-in for what the authorization dialog needs until game objects and the
// managed engine API exist: a game object with an empty name, the components
// "Transform" and "UserAuthorizationDialog" and hide flags 1, and its first
// script behaviour. The default can make no dialog (creation answers 0), so a
// request stays pending until ReplyToUserAuthorizationRequest answers it.
class UserAuthorizationDialogProvider
{
public:
    virtual ~UserAuthorizationDialogProvider() {}
    // The new game object's instance ID, 0 when it could not be made.
    virtual int CreateDialogObject() { return 0; }
    // Whether the game object still exists, and destroying it now.
    virtual bool DialogObjectExists(int instanceID);
    virtual void DestroyDialogObject(int instanceID);
    // The game object's first component of class MonoBehaviour, or null.
    virtual MonoBehaviour* GetDialogBehaviour(int instanceID) { return nullptr; }
};

// Null puts the default back. The caller keeps ownership.
void SetUserAuthorizationDialogProvider(UserAuthorizationDialogProvider* provider);

// Which protected device features the user has allowed, and the one request
// that may be pending. Main thread only.
class UserAuthorizationManager
{
public:
    // Handed out for a pending request: done once it has been answered.
    class UserAuthorizationManagerOperation : public AsyncOperation
    {
    public:
        explicit UserAuthorizationManagerOperation(UserAuthorizationManager& manager) : m_Manager(manager) {}
        bool IsDone() override { return m_Manager.GetUserAuthorizationRequestMode() == 0; }
        float GetProgress() override { return 0; }

    private:
        UserAuthorizationManager& m_Manager;
    };

    // Handed out when there is nothing to wait for: done at once.
    class UserAuthorizationManagerErrorOperation : public AsyncOperation
    {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 0; }
    };

    UserAuthorizationManager();

    // The caller owns one reference to the answer.
    AsyncOperation* RequestUserAuthorization(uint32_t modes);
    bool HasUserAuthorization(uint32_t modes) const { return (m_AuthorizedModes & modes) == modes; }
    // The second flag has no effect.
    void ReplyToUserAuthorizationRequest(bool granted, bool remember);
    uint32_t GetUserAuthorizationRequestMode() const { return m_RequestedModes; }
    // Asked by the GUI for every event it dispatches: the modal dialog
    // behaviour while a request is pending, else null. Makes and removes the
    // dialog's game object as needed.
    MonoBehaviour* GetAuthorizationDialog();

private:
    uint32_t m_AuthorizedModes;
    uint32_t m_RequestedModes;
    AsyncOperation* m_PendingOperation;
    int m_DialogInstanceID;
};

UserAuthorizationManager& GetUserAuthorizationManager();
