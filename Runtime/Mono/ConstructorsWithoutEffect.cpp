/*
 * Decides whether creating an instance of a managed class would run nothing but empty
 * constructors, by reading their bytecode instead of running it. ConstructorChainHasNoEffect
 * climbs from the class towards the class library's object; at each level OnlyCalls fetches the
 * constructor's body, OnlyCallOfThis matches its bytes, and the token found must resolve to the
 * parent's constructor. A level that does not match ends the climb with false.
 */
#include "Runtime/Mono/ConstructorsWithoutEffect.h"

#include <cstdint>
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>

namespace
{
constexpr unsigned char kNop = 0x00;
constexpr unsigned char kLoadThis = 0x02;
constexpr unsigned char kCall = 0x28;
constexpr unsigned char kReturn = 0x2A;

// The method token of a body that is "ldarg.0; call <token>; ret" (no-ops
// aside), or 0.
uint32_t OnlyCallOfThis(const unsigned char* code, uint32_t size)
{
    uint32_t at = 0;
    const auto skipNops = [&] {
        while (at < size && code[at] == kNop)
            ++at;
    };
    skipNops();
    if (at >= size || code[at++] != kLoadThis)
        return 0;
    skipNops();
    // Five bytes are needed: the opcode and its four-byte token, lowest byte first. For 02 28 01
    // 00 00 0A 2A, at is 1 here, the token reads 0x0A000001, and the return at index 6 ends the
    // body.
    if (at + 5 > size || code[at] != kCall)
        return 0;
    const uint32_t token = uint32_t(code[at + 1]) | uint32_t(code[at + 2]) << 8 | uint32_t(code[at + 3]) << 16 |
                           uint32_t(code[at + 4]) << 24;
    at += 5;
    skipNops();
    if (at >= size || code[at++] != kReturn)
        return 0;
    skipNops();
    return at == size ? token : 0;
}

// The body of the method calls the given constructor and nothing else.
bool OnlyCalls(MonoMethod* method, MonoMethod* callee)
{
    MonoMethodHeader* header = mono_method_get_header(method);
    if (header == nullptr)
        return false;
    uint32_t size = 0;
    uint32_t maxStack = 0;
    const unsigned char* code = mono_method_header_get_code(header, &size, &maxStack);
    const uint32_t token = code != nullptr ? OnlyCallOfThis(code, size) : 0;
    mono_metadata_free_mh(header);
    if (token == 0)
        return false;
    // A token has meaning only within the image that holds the body, so it is looked up in the
    // image of the method's own class.
    MonoMethod* called = mono_get_method(mono_class_get_image(mono_method_get_class(method)), token, nullptr);
    return called == callee;
}
} // namespace

bool ConstructorChainHasNoEffect(MonoClass* klass)
{
    MonoClass* const objectClass = mono_get_object_class();
    for (MonoClass* at = klass; at != objectClass; at = mono_class_get_parent(at))
    {
        // A null class, or a chain that runs out before reaching object, has no parent here and
        // answers false.
        MonoClass* parent = at != nullptr ? mono_class_get_parent(at) : nullptr;
        if (parent == nullptr || mono_class_get_method_from_name(at, ".cctor", 0) != nullptr)
            return false;
        MonoMethod* constructor = mono_class_get_method_from_name(at, ".ctor", 0);
        MonoMethod* baseConstructor = mono_class_get_method_from_name(parent, ".ctor", 0);
        if (constructor == nullptr || baseConstructor == nullptr || !OnlyCalls(constructor, baseConstructor))
            return false;
    }
    return true;
}
