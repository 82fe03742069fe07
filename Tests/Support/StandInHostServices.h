#pragma once

// The host's services for suites that run the engine without the managed
// runtime: the build's classes with the native script-behaviour stand-in in
// place of the managed script behaviour, so both never claim one class ID.
// Suites using it link the host.

#include "Classes/Ardyn/HostServices.h"
#include "Tests/Support/MonoBehaviourStandIn.h"

namespace TestSupport
{
class StandInHostServices : public HostServices
{
public:
    void RegisterKeptClasses() override
    {
        ::RegisterKeptClassesButScriptBehaviour();
        MonoBehaviour::RegisterKeptClass();
    }
};

inline StandInHostServices& GetStandInHostServices()
{
    static StandInHostServices host;
    return host;
}
} // namespace TestSupport
