#pragma once

// Engine classes a script assembly asks for by name: the text given to
// GameObject.AddComponent(string) where the script writes it out, read from
// the methods' code.

#include <string>
#include <vector>

typedef struct _MonoImage MonoImage;

// The names (as written, "ArdynEngine." prefix and all) of every string
// literal that is handed straight to the engine's GameObject.AddComponent
// taking a string, in the order the methods hold them.
std::vector<std::string> FindComponentNamesAddedByName(MonoImage* image);
