#pragma once

typedef struct _MonoClass MonoClass;

// Every new script object gets its parameterless constructor run, and a
// first run compiles it and each base class's constructor. For most script
// classes the whole chain is the compiler's default: each constructor only
// calls its base's, down to the class library's object, and no class of the
// chain has a static constructor that the first instance would start. Such a
// chain does nothing a script could see, and the engine need not run it.
// True only for that exact shape; anything else (a field initializer, a
// generic base, a body that does not read as that call) runs as before.
bool ConstructorChainHasNoEffect(MonoClass* klass);
