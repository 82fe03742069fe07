#pragma once

// An object's stored fields as JSON, through the object's own transfers: its
// type tree says how its written bytes are laid out, so the bytes can be
// turned into a JSON value, changed field by field, and turned back into
// bytes that its read transfer accepts.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Runtime/Core/dynamic_array.h"

class Object;
class TypeTree;

typedef dynamic_array<unsigned char> ByteArray;

// Resolves the text that names an object in content (its id) to the object's
// instance ID; false when nothing has that id.
typedef std::function<bool(const std::string& id, int& instanceID)> ReferenceResolver;
// Says why an id the resolver refused names no object yet, for a resolver
// that knows more than "nothing has that id" (empty: nothing has it).
typedef std::function<std::string(const std::string& id)> UnresolvedReason;

// Containers and strings appear as JSON arrays and strings, classes and
// structs as objects keyed by field name, references as
// {"m_FileID": instance ID, "m_PathID": 0} (the in-memory form).
bool DecodeFields(const TypeTree& root, const ByteArray& bytes, nlohmann::json& value, std::string& error);
bool EncodeFields(const TypeTree& root, const nlohmann::json& value, ByteArray& bytes, std::string& error);

// Overrides from content replace values of the decoded form: objects merge
// field by field (an unknown field is an error), arrays are replaced element
// by element starting from the elements' defaults, a struct of numbers may
// be given as an array in field order, and a reference is given as the id of
// an object of the content, or null. A binary value (a file's bytes) fills
// a text or an array of single bytes.
bool MergeFields(const TypeTree& node, nlohmann::json& value, const nlohmann::json& overrides,
                 const ReferenceResolver& resolve, std::string& error, const UnresolvedReason& why = {});

// Sets the object's stored fields from the overrides, through its write and
// read transfers. False (with the reason) when a field is unknown, a value
// does not fit, or the class's type tree does not describe its data.
bool ApplyFields(Object& object, const nlohmann::json& overrides, const ReferenceResolver& resolve,
                 std::string& error, const UnresolvedReason& why = {});
