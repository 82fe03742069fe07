#pragma once

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectLinkList.h"

class MessageIdentifier;

// The base of everything a controller can play. It keeps the list of its
// users (controllers), so a change to the motion reaches them; it has no
// serialized field of its own.
class Motion : public NamedObject
{
    DECLARE_OBJECT_CLASS(Motion, NamedObject)

public:
    Motion(MemoryLabel label, ObjectCreationMode mode);

    // Links the user's list with this motion's users; both sides record it.
    void AddUser(ObjectLinkList& userList) { userList.Link(m_Users); }
    // Sends the message to every user, the latest linked first.
    void NotifyUsers(const MessageIdentifier& message) { m_Users.SendMessageToLinked(message); }
    ObjectLinkList& GetUsers() { return m_Users; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~Motion() override;

private:
    ObjectLinkList m_Users;
};
