#pragma once

// Hands the script bindings the host's Game Center bridge.
void InstallGameCenterHost();
