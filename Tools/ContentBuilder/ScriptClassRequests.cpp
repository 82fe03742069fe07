/*
 * Collects the string literals that an assembly's methods hand directly to
 * GameObject.AddComponent(string), by walking the IL of each row in its method table. Every
 * instruction is decoded just far enough to know its length, since the next one can only be found
 * from there. A literal is remembered for exactly one instruction, and if that is a matching call
 * its text is added. Names come out in code order, with repeats kept.
 */
#include "Tools/ContentBuilder/ScriptClassRequests.h"

#include <cstdint>
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/opcodes.h>
#include <mono/metadata/row-indexes.h>
#include <mono/metadata/tokentype.h>

namespace
{
const char kEngineNamespace[] = "ArdynEngine";

// The opcode of each encoding: the runtime's table gives a single-byte
// opcode its byte, and a two-byte one (0xFE, then a byte) 0x100 + its second
// byte.
struct OpcodeTable
{
    int single[256];
    int prefixed[256];

    OpcodeTable()
    {
        // -1 marks a byte that encodes no opcode, at which the walk of a method stops.
        for (int i = 0; i < 256; ++i)
            single[i] = prefixed[i] = -1;
        for (int op = 0; op < MONO_CEE_LAST; ++op)
        {
            const unsigned value = mono_opcodes[op].opval;
            if (value < 0x100)
                single[value] = op;
            else if (value < 0x200)
                prefixed[value & 0xFF] = op;
        }
    }
};

// The bytes an operand of the kind takes; -1 for a switch, whose size is in
// its code.
int OperandSize(int argument)
{
    // The sizes must be exact, as one wrong size would make the walk read operand bytes as
    // opcodes. The default covers tokens, 32-bit integers, long branch targets and 32-bit floats.
    switch (argument)
    {
    case MonoInlineNone:
        return 0;
    case MonoShortInlineVar:
    case MonoShortInlineBrTarget:
    case MonoShortInlineI:
        return 1;
    case MonoInlineVar:
        return 2;
    case MonoInlineR:
    case MonoInlineI8:
        return 8;
    case MonoInlineSwitch:
        return -1;
    default:
        return 4;
    }
}

uint32_t ReadToken(const uint8_t* at)
{
    // Operands are little-endian and may start at any address, so they are put together byte by
    // byte: 01 00 00 70 gives 0x70000001.
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

// Whether a call's token is the engine's GameObject.AddComponent(string).
bool IsAddComponentByName(MonoImage* image, uint32_t token)
{
    // The top byte of a token names its metadata table. A generic call such as AddComponent<T>()
    // uses a method-spec token and is turned away here, before any method is loaded.
    const uint32_t table = token & 0xFF000000u;
    if (table != MONO_TOKEN_MEMBER_REF && table != MONO_TOKEN_METHOD_DEF)
        return false;
    MonoMethod* method = mono_get_method(image, token, nullptr);
    if (method == nullptr || std::strcmp(mono_method_get_name(method), "AddComponent") != 0)
        return false;
    MonoClass* owner = mono_method_get_class(method);
    if (owner == nullptr || std::strcmp(mono_class_get_namespace(owner), kEngineNamespace) != 0 ||
        std::strcmp(mono_class_get_name(owner), "GameObject") != 0)
        return false;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr || mono_signature_get_param_count(signature) != 1)
        return false;
    // The parameter count alone does not settle it: an overload taking a Type has one parameter
    // too.
    void* iterator = nullptr;
    MonoType* parameter = mono_signature_get_params(signature, &iterator);
    return parameter != nullptr && mono_type_get_type(parameter) == MONO_TYPE_STRING;
}

std::string LiteralText(MonoImage* image, uint32_t token)
{
    // mono_ldstr takes the offset into the string heap, so the token's table byte is masked off.
    MonoString* text = mono_ldstr(mono_domain_get(), image, token & 0x00FFFFFFu);
    if (text == nullptr)
        return std::string();
    char* bytes = mono_string_to_utf8(text);
    std::string result = bytes != nullptr ? bytes : "";
    // The UTF-8 buffer belongs to the caller, so it is copied into result before being freed.
    mono_free(bytes);
    return result;
}
} // namespace

std::vector<std::string> FindComponentNamesAddedByName(MonoImage* image)
{
    static const OpcodeTable opcodes;
    std::vector<std::string> names;
    const MonoTableInfo* methods =
        image != nullptr ? mono_image_get_table_info(image, MONO_TABLE_METHOD) : nullptr;
    const int rows = methods != nullptr ? mono_table_info_get_rows(methods) : 0;
    for (int row = 0; row < rows; ++row)
    {
        // Rows count from 0 here but from 1 in tokens, so row 0 is token 0x06000001.
        MonoMethod* method = mono_get_method(image, MONO_TOKEN_METHOD_DEF | uint32_t(row + 1), nullptr);
        // Abstract and extern methods have no code.
        MonoMethodHeader* header = method != nullptr ? mono_method_get_header(method) : nullptr;
        if (header == nullptr)
            continue;
        uint32_t size = 0, stack = 0;
        const uint8_t* code = mono_method_header_get_code(header, &size, &stack);
        const uint8_t* end = code + size;
        // The string of an ldstr that the very next instruction takes.
        uint32_t literal = 0;
        for (const uint8_t* ip = code; code != nullptr && ip < end;)
        {
            int op = -1;
            if (*ip == 0xFE)
            {
                if (ip + 1 >= end)
                    break;
                op = opcodes.prefixed[ip[1]];
                ip += 2;
            }
            else
            {
                op = opcodes.single[*ip];
                ip += 1;
            }
            // Leaves this method only: names already found are kept and the header is still freed
            // below.
            if (op < 0)
                break;
            int operand = OperandSize(mono_opcodes[op].argument);
            if (operand < 0)
            {
                // A switch stores a 4-byte count, then that many 4-byte targets, so a count of 3
                // takes 16 bytes. Testing the count against the bytes left keeps the
                // multiplication below from overflowing.
                if (ip + 4 > end || ReadToken(ip) > uint32_t(end - ip) / 4)
                    break;
                operand = 4 + 4 * int(ReadToken(ip));
            }
            // Has to come before the token reads below, which take four bytes at ip.
            if (ip + operand > end)
                break;
            if (op == MONO_CEE_LDSTR)
            {
                literal = ReadToken(ip);
            }
            else
            {
                if ((op == MONO_CEE_CALL || op == MONO_CEE_CALLVIRT) && literal != 0 &&
                    IsAddComponentByName(image, ReadToken(ip)))
                    names.push_back(LiteralText(image, literal));
                // Any instruction other than ldstr forgets the literal, so a string that goes
                // through a local variable first is not reported. 0 can mean none because a string
                // token has 0x70 as its top byte.
                literal = 0;
            }
            ip += operand;
        }
        mono_metadata_free_mh(header);
    }
    return names;
}
