// The scene loader: any text as a scene builds what it can, reports the rest, and leaves a world
// that runs a frame.
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "tests/fuzz/fuzz_common.h"

using namespace fourteen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Prepare();
    HeadlessBackend backend(540, 960);
    Engine engine(backend);
    const SceneLoadResult r = LoadSceneText(fuzz::Text(data, size));
    if (!r.ok && r.error.empty()) fuzz::Fault("a failed scene that says nothing");
    engine.Frame(1.f / 60, true);
    return 0;
}
