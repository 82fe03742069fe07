#pragma once

// The host's start of the managed runtime. The managed runtime is not built
// yet: there is nothing to start, so it succeeds and installs no scripting
// host (the engine keeps the null one of IScripting).

// Starts the managed runtime, registers the internal calls and installs the
// scripting host (SetIScripting).
bool InitializeMono();
