#pragma once

// What the suite's test files share: running a case of its script assembly
// and finding, by name, what the case made.
#include <string>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ClassIDs.h"

// Runs a static method of the assembly's RenderingScripts namespace, with
// one string argument when one is given; the text of the exception it throws,
// or "" when it returns.
std::string RunCase(const char* className, const char* methodName, const char* argument = nullptr);

// The first object of that class (or a class derived from it) and name, or null.
Object* FindObjectNamed(int classID, const std::string& name);

inline Mesh* FindMesh(const std::string& name) { return static_cast<Mesh*>(FindObjectNamed(ClassID::Mesh, name)); }
inline Texture2D* FindTexture(const std::string& name)
{
    return static_cast<Texture2D*>(FindObjectNamed(ClassID::Texture2D, name));
}
