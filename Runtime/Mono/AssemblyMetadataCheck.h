#pragma once

// Checks a managed assembly file before the managed runtime is given it.
// The runtime trusts the metadata it loads: an index past a table or heap
// in a damaged file ends the process on one of its assertions. This check
// walks what the loader and the compiler read — the PE and CLI headers, the
// metadata streams, every row of every table (heap indices, table indices,
// coded indices) and the method bodies (headers, exception sections and the
// tokens of their instructions) — and answers why a file is unusable.

#include <cstddef>
#include <string>

// True when the file can be handed to the runtime; otherwise false with the
// reason in problem.
bool CheckAssemblyMetadata(const unsigned char* data, size_t size, std::string& problem);
