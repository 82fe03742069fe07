#pragma once

// Installs the host's answers to the application calls' platform questions:
// the preferred language, network reachability and opening links.
void InstallHostPlatformQueries();
