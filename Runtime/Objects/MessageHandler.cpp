#include "Runtime/Objects/MessageHandler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"

namespace
{
MessageHandlerTable* gMessageHandlerTable = nullptr;

bool SameScriptParameter(const MessageIdentifier& a, const MessageIdentifier& b)
{
    if (a.scriptParameterName == nullptr || b.scriptParameterName == nullptr)
        return a.scriptParameterName == b.scriptParameterName;
    return std::strcmp(a.scriptParameterName, b.scriptParameterName) == 0;
}

bool NameLess(const MessageIdentifier* a, const MessageIdentifier* b)
{
    return std::strcmp(a->messageName, b->messageName) < 0;
}

int LargestRegisteredClassID()
{
    int largest = -1;
    for (int classID = 0; classID < kClassIDMatrixSize; ++classID)
    {
        if (FindObjectClass(classID) != nullptr)
            largest = classID;
    }
    return largest;
}
} // namespace

MessageHandlerTable::MessageHandlerTable()
    : m_HandlerBits(kMemNewDeleteId), m_Classes(kMemNewDeleteId), m_ClassCount(0), m_MessageCount(0),
      m_Messages(kMemNewDeleteId), m_LargestComponentClassID(-1)
{
}

MessageHandlerTable::~MessageHandlerTable()
{
    for (ClassEntry* entry : m_Classes)
        ARDYN_DELETE(entry, kMemNewDelete);
}

void MessageHandlerTable::Initialize()
{
    // Every message that belongs in the registry, sorted by name; a stable
    // sort keeps the first definition of a name in front of later ones.
    dynamic_array<const MessageIdentifier*> sorted(kMemTempAllocId);
    for (const MessageIdentifier* message = MessageIdentifier::GetFirst(); message != nullptr;
         message = message->GetNext())
    {
        if ((message->options & MessageIdentifier::kExcludeFromRegistry) == 0)
            sorted.push_back(message);
    }
    std::stable_sort(sorted.begin(), sorted.end(), NameLess);

    m_Messages.clear();
    for (const MessageIdentifier* message : sorted)
    {
        if (!m_Messages.empty() && std::strcmp(m_Messages.back()->messageName, message->messageName) == 0)
        {
            const MessageIdentifier& first = *m_Messages.back();
            const std::string name(message->messageName);
            if (first.parameterKind != message->parameterKind || !SameScriptParameter(first, *message))
            {
                ErrorString(
                    ("There are conflicting definitions of the message: " + name +
                     ". The parameter of one message has to be the same across all definitions of that "
                     "message.")
                        .c_str());
            }
            if (first.options != message->options)
                ErrorString(("There are conflicting options of the message: " + name).c_str());
            continue;
        }
        m_Messages.push_back(message);
    }
    m_MessageCount = int(m_Messages.size());

    // Every definition of a registered name shares its ID.
    for (MessageIdentifier* message = MessageIdentifier::GetFirst(); message != nullptr;
         message = message->GetNext())
    {
        message->messageID = (message->options & MessageIdentifier::kExcludeFromRegistry) != 0
                                 ? -1
                                 : MessageNameToID(message->messageName);
    }
}

int MessageHandlerTable::MessageNameToID(const char* name) const
{
    // IDs follow the byte-wise order of the names.
    int low = 0;
    int high = int(m_Messages.size()) - 1;
    while (low <= high)
    {
        const int middle = (low + high) / 2;
        const int order = std::strcmp(m_Messages[middle]->messageName, name);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

void MessageHandlerTable::GrowClassTable(int classID)
{
    if (m_LargestComponentClassID < 0)
    {
        std::vector<int> components;
        CollectDerivedClassIDs(ClassID::Component, components, false);
        m_LargestComponentClassID = components.empty() ? 0 : components.back();
    }
    const size_t size = size_t(std::max(classID, m_LargestComponentClassID)) + 1;
    if (m_Classes.size() < size)
        m_Classes.resize(size, nullptr);
    if (m_Classes[classID] == nullptr)
    {
        ClassEntry* entry = ARDYN_NEW(ClassEntry, kMemNewDelete)();
        entry->handlers = dynamic_array<MessageHandlerFunction*>(kMemNewDeleteId);
        entry->parameterKinds = dynamic_array<int>(kMemNewDeleteId);
        m_Classes[classID] = entry;
    }
}

void MessageHandlerTable::RegisterClassMessage(int classID, const MessageIdentifier& message,
                                               MessageHandlerFunction* handler, int parameterKind)
{
    // Messages without an ID (never registered, or excluded from the
    // registry) cannot be handled.
    if (classID < 0 || message.messageID < 0)
        return;
    GrowClassTable(classID);
    ClassEntry& entry = *m_Classes[classID];
    const size_t needed = size_t(message.messageID) + 1;
    if (entry.handlers.size() < needed)
    {
        entry.handlers.resize(needed, nullptr);
        entry.parameterKinds.resize(needed, 0);
    }
    entry.handlers[message.messageID] = handler;
    entry.parameterKinds[message.messageID] = parameterKind;
}

void MessageHandlerTable::RegisterAllMessagesHandler(int classID, MessageHandlerFunction* handler,
                                                     CanHandleMessageFunction* canHandle)
{
    if (classID < 0)
        return;
    GrowClassTable(classID);
    m_Classes[classID]->catchAll = handler;
    m_Classes[classID]->canHandle = canHandle;
}

void MessageHandlerTable::BuildHandlers()
{
    const int largest = LargestRegisteredClassID();
    const size_t classCount = std::max(m_Classes.size(), size_t(std::max(largest, 0)) + 1);
    m_Classes.resize(classCount, nullptr);

    // Handlers a class lacks come from its bases, the nearest base first.
    for (int classID = 0; classID <= largest; ++classID)
    {
        const ClassRecord* record = FindObjectClass(classID);
        if (record == nullptr)
            continue;
        for (const ClassRecord* base = record->base; base != nullptr && base->classID != ClassID::Object;
             base = base->base)
        {
            const ClassEntry* from = m_Classes[base->classID];
            if (from == nullptr)
                continue;
            if (m_Classes[classID] == nullptr)
                GrowClassTable(classID);
            ClassEntry& to = *m_Classes[classID];
            if (to.handlers.size() < from->handlers.size())
            {
                to.handlers.resize(from->handlers.size(), nullptr);
                to.parameterKinds.resize(from->handlers.size(), 0);
            }
            for (size_t m = 0; m < from->handlers.size(); ++m)
            {
                if (to.handlers[m] == nullptr && from->handlers[m] != nullptr)
                {
                    to.handlers[m] = from->handlers[m];
                    to.parameterKinds[m] = from->parameterKinds[m];
                }
            }
            if (to.catchAll == nullptr)
                to.catchAll = from->catchAll;
        }
    }

    m_ClassCount = int(m_Classes.size());
    m_MessageCount = int(m_Messages.size());
    m_HandlerBits.clear();
    m_HandlerBits.resize((size_t(m_ClassCount) * size_t(m_MessageCount) + 31) / 32, 0u);

    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        ClassEntry* entry = m_Classes[classID];
        if (entry == nullptr)
            continue;
        for (int messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const MessageIdentifier& message = *m_Messages[messageID];
            bool handles = false;
            if (size_t(messageID) < entry->handlers.size() && entry->handlers[messageID] != nullptr)
            {
                const int kind = entry->parameterKinds[messageID];
                if (kind != 0 && kind != message.parameterKind)
                {
                    ErrorStringMsg(
                        "The message: %s in the class with classID: %d uses a parameter type that is "
                        "different from the message's parameter type: %d != %d.",
                        message.messageName, classID, kind, message.parameterKind);
                    // A mismatching class never receives the message.
                    entry->handlers[messageID] = nullptr;
                }
                else
                {
                    handles = true;
                }
            }
            else if (entry->catchAll != nullptr && (message.options & MessageIdentifier::kSendToScripts) != 0)
            {
                handles = true;
            }
            if (handles)
            {
                const unsigned bit = unsigned(classID) + unsigned(messageID) * unsigned(m_ClassCount);
                m_HandlerBits[bit >> 5] |= 1u << (bit & 31);
            }
        }
    }
}

void MessageHandlerTable::HandleMessage(Object* receiver, int classID, int messageID, MessageData& data) const
{
    const ClassEntry& entry = *m_Classes[classID];
    MessageHandlerFunction* handler =
        size_t(messageID) < entry.handlers.size() ? entry.handlers[messageID] : nullptr;
    if (handler == nullptr)
        handler = entry.catchAll;
    handler(receiver, messageID, data);
}

void MessageHandlerTable::SetHandlerBit(int classID, int messageID, bool enabled)
{
    if (unsigned(classID) >= unsigned(m_ClassCount) || unsigned(messageID) >= unsigned(m_MessageCount))
        return;
    const unsigned bit = unsigned(classID) + unsigned(messageID) * unsigned(m_ClassCount);
    if (enabled && HasNativeHandler(classID, messageID))
        m_HandlerBits[bit >> 5] |= 1u << (bit & 31);
    else if (!enabled)
        m_HandlerBits[bit >> 5] &= ~(1u << (bit & 31));
}

bool MessageHandlerTable::HasAnyHandler(int messageID) const
{
    if (unsigned(messageID) >= unsigned(m_MessageCount) || m_ClassCount <= 0)
        return false;
    // The message's bits are one run of m_ClassCount bits.
    const unsigned first = unsigned(messageID) * unsigned(m_ClassCount);
    const unsigned end = first + unsigned(m_ClassCount);
    for (unsigned word = first >> 5; word <= (end - 1) >> 5; ++word)
    {
        uint32_t bits = m_HandlerBits[word];
        if (word == first >> 5)
            bits &= ~0u << (first & 31);
        if (word == (end - 1) >> 5 && (end & 31) != 0)
            bits &= ~(~0u << (end & 31));
        if (bits != 0)
            return true;
    }
    return false;
}

bool MessageHandlerTable::HasNativeHandler(int classID, int messageID) const
{
    if (unsigned(classID) >= m_Classes.size() || m_Classes[classID] == nullptr)
        return false;
    const ClassEntry& entry = *m_Classes[classID];
    return size_t(messageID) < entry.handlers.size() && entry.handlers[messageID] != nullptr;
}

bool MessageHandlerTable::HasCatchAllHandler(int classID) const
{
    return unsigned(classID) < m_Classes.size() && m_Classes[classID] != nullptr &&
           m_Classes[classID]->catchAll != nullptr;
}

CanHandleMessageFunction* MessageHandlerTable::GetCanHandleFunction(int classID) const
{
    if (unsigned(classID) >= m_Classes.size() || m_Classes[classID] == nullptr)
        return nullptr;
    return m_Classes[classID]->canHandle;
}

void CreateMessageHandlerTable()
{
    if (gMessageHandlerTable == nullptr)
        gMessageHandlerTable = ARDYN_NEW(MessageHandlerTable, kMemNewDelete)();
    gMessageHandlerTable->Initialize();
}

void DestroyMessageHandlerTable()
{
    ARDYN_DELETE(gMessageHandlerTable, kMemNewDelete);
    gMessageHandlerTable = nullptr;
}

MessageHandlerTable* GetMessageHandlerTable()
{
    return gMessageHandlerTable;
}

void RegisterClassMessage(int classID, const MessageIdentifier& message, MessageHandlerFunction* handler,
                          int parameterKind)
{
    if (gMessageHandlerTable == nullptr)
    {
        AssertString("Message handlers are registered after the message registry is created");
        return;
    }
    gMessageHandlerTable->RegisterClassMessage(classID, message, handler, parameterKind);
}

void RegisterAllMessagesHandler(int classID, MessageHandlerFunction* handler,
                                CanHandleMessageFunction* canHandle)
{
    if (gMessageHandlerTable == nullptr)
    {
        AssertString("Message handlers are registered after the message registry is created");
        return;
    }
    gMessageHandlerTable->RegisterAllMessagesHandler(classID, handler, canHandle);
}

void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data)
{
    const MessageHandlerTable* table = gMessageHandlerTable;
    const int classID = object.GetStoredClassID();
    if (table != nullptr && table->HasHandler(classID, message.messageID))
        table->HandleMessage(&object, classID, message.messageID, data);
}
