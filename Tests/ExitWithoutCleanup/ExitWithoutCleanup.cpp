// Starts the engine with graphics, and with it many job-scheduler workers
// that are still starting, then leaves through exit without the player's
// clean-up: the exit handlers must stop the engine's threads before they
// take the memory manager down. The test runs it many times.

#include <cstdlib>

#include "Classes/Ardyn/HostServices.h"
#include "Runtime/Player/EngineStartup.h"

namespace
{
class ManyProcessorHost : public HostServices
{
public:
    int GetProcessorCount() override { return 32; }
};
} // namespace

int main()
{
    static ManyProcessorHost host;
    SetIHost(&host);
    InitializeEngineGlobals();
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return 1;
    std::exit(0);
}
