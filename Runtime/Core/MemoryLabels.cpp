/*
 * Expands the single label list into the label variables, their setter and the name table, so all
 * three keep the same order and count.
 */
#include "Runtime/Core/MemoryLabels.h"

// Constant-initialised to 0 so that a read from any static initialiser is
// well defined.
#define ARDYN_MEMORY_LABEL_DEFINITION(name) MemoryLabel kMem##name;
ARDYN_MEMORY_LABELS(ARDYN_MEMORY_LABEL_DEFINITION)
#undef ARDYN_MEMORY_LABEL_DEFINITION

namespace
{
const char* const kMemoryLabelNames[kMemLabelCount] = {
#define ARDYN_MEMORY_LABEL_NAME(name) #name,
    ARDYN_MEMORY_LABELS(ARDYN_MEMORY_LABEL_NAME)
#undef ARDYN_MEMORY_LABEL_NAME
};
}

void InitializeMemoryLabels()
{
#define ARDYN_MEMORY_LABEL_SET(name) kMem##name = MemoryLabel(kMem##name##Id);
    ARDYN_MEMORY_LABELS(ARDYN_MEMORY_LABEL_SET)
#undef ARDYN_MEMORY_LABEL_SET
}

const char* GetMemoryLabelName(MemoryLabel label)
{
    if (!label.IsValid())
        return "Custom";
    // IsValid has bounded the index to 0..85, so the read stays inside the table.
    return kMemoryLabelNames[label.label];
}
