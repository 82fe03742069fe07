#pragma once

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/MessageIdentifier.h"

// A class's handler of one message: (receiving object, message ID, data).
typedef void MessageHandlerFunction(Object* receiver, int messageID, MessageData& data);
// Whether the receiving object really takes a message (script behaviours
// answer by their script's methods).
typedef bool CanHandleMessageFunction(Object* receiver, int messageID, MessageData& data);

// The message registry and the message-by-class table. Start-up runs, in this
// order: Initialize (dense IDs in byte-wise order of the names), the classes'
// RegisterClassMessage and RegisterAllMessagesHandler calls from their
// initialisation callbacks, then BuildHandlers, which turns the registrations
// into one bit per (class, message) so that a send costs a bit test per
// component. Main thread only; read-only once built.
class MessageHandlerTable
{
public:
    MessageHandlerTable();
    ~MessageHandlerTable();
    MessageHandlerTable(const MessageHandlerTable&) = delete;
    MessageHandlerTable& operator=(const MessageHandlerTable&) = delete;

    // Assigns the IDs of every registered message and records the messages.
    void Initialize();
    // Records a class's native handler of a message with the parameter kind
    // the handler takes (0: whatever the message carries).
    void RegisterClassMessage(int classID, const MessageIdentifier& message, MessageHandlerFunction* handler,
                              int parameterKind);
    // The catch-all handler of a class, for every message open to scripts.
    void RegisterAllMessagesHandler(int classID, MessageHandlerFunction* handler,
                                    CanHandleMessageFunction* canHandle);
    // Inherits handlers down the class tree, checks the parameter kinds and
    // fills the bit table; the registrations are discarded.
    void BuildHandlers();

    bool HasHandler(int classID, int messageID) const
    {
        if (unsigned(classID) >= unsigned(m_ClassCount) || unsigned(messageID) >= unsigned(m_MessageCount))
            return false;
        const unsigned bit = unsigned(classID) + unsigned(messageID) * unsigned(m_ClassCount);
        return (m_HandlerBits[bit >> 5] >> (bit & 31)) & 1u;
    }
    // Silences (false) or restores (true) one class's handling of a message
    // after the table is built; restoring sets the bit only where the class
    // has a native handler. Modules silence whole classes while they move
    // objects themselves.
    void SetHandlerBit(int classID, int messageID, bool enabled);
    // Whether any class handles the message now (silenced classes do not):
    // a module that silenced the classes it knows of learns whether a send
    // could still reach anyone.
    bool HasAnyHandler(int messageID) const;
    // Calls the class's native handler of the message, else its catch-all.
    // The caller has tested HasHandler.
    void HandleMessage(Object* receiver, int classID, int messageID, MessageData& data) const;
    // Whether a class has a native handler of its own (or inherited) for
    // the message, and its catch-all and can-handle functions.
    bool HasNativeHandler(int classID, int messageID) const;
    bool HasCatchAllHandler(int classID) const;
    CanHandleMessageFunction* GetCanHandleFunction(int classID) const;

    int GetClassCount() const { return m_ClassCount; }
    int GetMessageCount() const { return m_MessageCount; }
    // The message of an ID, in ID order.
    const MessageIdentifier& GetMessageForID(int messageID) const { return *m_Messages[messageID]; }
    const char* GetMessageName(int messageID) const { return m_Messages[messageID]->messageName; }
    int GetMessageParameterKind(int messageID) const { return m_Messages[messageID]->parameterKind; }
    // -1 for a name without an ID.
    int MessageNameToID(const char* name) const;

private:
    struct ClassEntry
    {
        dynamic_array<MessageHandlerFunction*> handlers;
        dynamic_array<int> parameterKinds;
        MessageHandlerFunction* catchAll = nullptr;
        CanHandleMessageFunction* canHandle = nullptr;
    };

    void GrowClassTable(int classID);

    dynamic_array<uint32_t> m_HandlerBits;
    // Registrations while the table is being built, then the final entries.
    dynamic_array<ClassEntry*> m_Classes;
    int m_ClassCount;
    int m_MessageCount;
    // One record per ID, in ID order (the first definition of each name).
    dynamic_array<const MessageIdentifier*> m_Messages;
    int m_LargestComponentClassID;
};

// Engine initialisation creates the table and assigns the IDs; the
// GameObject class's clean-up frees it. Null before and after.
void CreateMessageHandlerTable();
void DestroyMessageHandlerTable();
MessageHandlerTable* GetMessageHandlerTable();

// The same registrations on the engine's table, for class initialisation
// callbacks.
void RegisterClassMessage(int classID, const MessageIdentifier& message, MessageHandlerFunction* handler,
                          int parameterKind);
void RegisterAllMessagesHandler(int classID, MessageHandlerFunction* handler,
                                CanHandleMessageFunction* canHandle);

// Sends to one object when its class handles the message.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data);
