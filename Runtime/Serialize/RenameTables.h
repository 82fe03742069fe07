#pragma once

// Names that stored data used before a type or field was renamed. Entries
// point at constant texts; nothing is copied.
void RegisterTypeRename(const char* oldTypeName, const char* newTypeName);
// A stored field of the old name is the new field of the class.
void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName);
// The field of the class that a stored field of the old name is read as; null
// when the class never renamed a field of that name.
const char* FindRenamedField(const char* className, const char* oldFieldName);
// Empties both tables.
void ClearRenameTables();

// The type renames the persistent manager registers when it is made.
void RegisterPersistentTypeRenames();
