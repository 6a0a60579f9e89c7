/*
 * Opens SDL_mixer on the first call and fills one shared table of function pointers, or keeps the
 * reason it could not.
 */
#include "engine/sdl/sdl_mixer_library.h"

#include <dlfcn.h>

#include <mutex>

namespace fourteen::sdl {

const MixerLibrary* LoadMixerLibrary(std::string* error) {
    static std::once_flag once;
    static MixerLibrary mixer;
    static std::string why;  // empty once every function is found
    std::call_once(once, [] {
        void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            why = dlerror();
            return;
        }
#define FOURTEEN_MIXER_LOAD(name)                                                  \
    mixer.name = reinterpret_cast<decltype(mixer.name)>(dlsym(lib, "Mix_" #name)); \
    if (!mixer.name && why.empty()) why = "SDL_mixer has no Mix_" #name;
        // A missing function does not stop the lookups after it; `why` keeps the first one's name.
        FOURTEEN_MIXER_FUNCTIONS(FOURTEEN_MIXER_LOAD)
#undef FOURTEEN_MIXER_LOAD
    });
    if (!why.empty() && error) *error = why;
    // A failure is final: later calls give null again.
    return why.empty() ? &mixer : nullptr;
}

}  // namespace fourteen::sdl
