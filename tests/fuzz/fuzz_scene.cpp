// The scene loader: any text as a scene builds what it can, reports the rest, and leaves a world
// that runs a frame.
#include <nlohmann/json.hpp>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "tests/fuzz/fuzz_common.h"

using namespace fourteen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Prepare();
    const auto scene = nlohmann::ordered_json::parse(fuzz::Text(data, size), nullptr, false);
    if (scene.is_discarded()) return 0;
    HeadlessBackend backend(540, 960);
    Engine engine(backend);
    const SceneLoadResult r = LoadSceneJson(scene);
    if (!r.ok && r.error.empty()) fuzz::Fault("a failed scene that says nothing");
    engine.Frame(1.f / 60, true);
    return 0;
}
