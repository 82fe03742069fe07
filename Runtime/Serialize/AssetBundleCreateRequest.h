#pragma once

#include "Runtime/Serialize/AsyncOperation.h"

// The finished request for an asset bundle made from memory: the bundle it
// loaded (by instance ID, so a bundle unloaded since is simply not found)
// and whether the bundle's build is checked against the player's on load.
class AssetBundleCreateRequest : public AsyncOperation
{
public:
    explicit AssetBundleCreateRequest(int assetBundleInstanceID) : m_AssetBundleInstanceID(assetBundleInstanceID) {}

    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }

    int GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID; }
    bool GetEnableCompatibilityChecks() const { return m_EnableCompatibilityChecks; }
    void DisableCompatibilityChecks() { m_EnableCompatibilityChecks = false; }

private:
    int m_AssetBundleInstanceID;
    bool m_EnableCompatibilityChecks = true;
};
