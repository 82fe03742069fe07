#pragma once

// The audio module's one registration call: registers its classes in the
// module's fixed order and installs the module's IAudio, once per process
// (later calls register the classes again and keep the installed module).
void RegisterAudioModule();
