#include "Platform/AudioKit/TrackerLibrary.h"

#include "Runtime/Core/Log.h"

#include <dlfcn.h>
#include <mutex>
#include <type_traits>

namespace AudioKit
{
const TrackerLibrary& Tracker()
{
    static TrackerLibrary library;
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       void* handle = dlopen("libopenmpt.so.0", RTLD_NOW | RTLD_LOCAL);
                       if (handle == nullptr)
                       {
                           ErrorStringMsg("Audio: libopenmpt could not be loaded (%s); tracker modules do not play",
                                          dlerror());
                           return;
                       }
                       bool complete = true;
                       auto bind = [&](auto& function, const char* name)
                       {
                           function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
                           complete = complete && function != nullptr;
                       };
                       bind(library.module_create_from_memory2, "openmpt_module_create_from_memory2");
                       bind(library.module_destroy, "openmpt_module_destroy");
                       bind(library.module_get_metadata, "openmpt_module_get_metadata");
                       bind(library.free_string, "openmpt_free_string");
                       bind(library.module_get_duration_seconds, "openmpt_module_get_duration_seconds");
                       bind(library.module_read_interleaved_float_stereo,
                            "openmpt_module_read_interleaved_float_stereo");
                       bind(library.module_set_position_seconds, "openmpt_module_set_position_seconds");
                       bind(library.log_func_silent, "openmpt_log_func_silent");
                       bind(library.error_func_ignore, "openmpt_error_func_ignore");
                       if (!complete)
                       {
                           ErrorString("Audio: the libopenmpt found lacks functions the player calls; tracker "
                                       "modules do not play");
                           dlclose(handle);
                           return;
                       }
                       library.loaded = true;
                   });
    return library;
}
} // namespace AudioKit
