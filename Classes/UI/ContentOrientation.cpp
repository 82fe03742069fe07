#include "Classes/UI/ContentOrientation.h"

#include <atomic>

namespace
{
// Read by the sensor thread for every sample.
std::atomic<int> gContentOrientation{1};
}

int GetContentOrientation()
{
    return gContentOrientation.load();
}

void SetContentOrientation(int orientation)
{
    gContentOrientation.store(orientation);
}
