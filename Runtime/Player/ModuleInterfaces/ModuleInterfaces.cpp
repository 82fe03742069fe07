// One global slot per module interface. Null until the module's
// initialisation installs its single instance; only touched on the main
// thread during start-up and shutdown, so no locking.

#include "Runtime/Player/ModuleInterfaces/IAnimation.h"
#include "Runtime/Player/ModuleInterfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/Player/ModuleInterfaces/IPhysics2D.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"

namespace
{
IAudio* gAudio = nullptr;
IRaycast* gRaycast = nullptr;
IPhysics2D* gPhysics2D = nullptr;
IAnimation* gAnimation = nullptr;
ITerrainManager* gTerrainManager = nullptr;
IAnimationStateNetworkProvider* gAnimationStateNetworkProvider = nullptr;
} // namespace

IAudio* GetIAudio() { return gAudio; }
void SetIAudio(IAudio* audio) { gAudio = audio; }

IRaycast* GetIRaycast() { return gRaycast; }
void SetIRaycast(IRaycast* raycast) { gRaycast = raycast; }

void SetIPhysics2D(IPhysics2D* physics2D) { gPhysics2D = physics2D; }

IAnimation* GetIAnimation() { return gAnimation; }
void SetIAnimation(IAnimation* animation) { gAnimation = animation; }

ITerrainManager* GetITerrainManager() { return gTerrainManager; }
void SetITerrainManager(ITerrainManager* terrainManager) { gTerrainManager = terrainManager; }

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return gAnimationStateNetworkProvider; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider)
{
    gAnimationStateNetworkProvider = provider;
}
