// The close's upload: asked as on the way out of a game, then frames until it is written or the
// time is up.
#include "online/close_upload.h"

#include "core/qv_player.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "online/qv_google_services.h"

namespace fourteen {

bool UploadAsTheGameCloses(Engine& engine, double seconds) {
    const Ref<QV_GoogleServices> kept = QV_Player::GoogleServices_script;
    if (!kept || !kept->SaveDataAtClose()) return false;
    // Frames, not time, bound the wait where the backend keeps no real time (tests).
    constexpr int kMostFrames = 2000;
    constexpr double kPause = 0.002;
    Backend& backend = engine.backend();
    const double start = backend.RealSeconds();
    for (int frame = 0; frame < kMostFrames && backend.RealSeconds() - start < seconds; ++frame) {
        engine.Frame(kMinFrameTime, false);
        const QV_GoogleServices* gs = kept.get();
        if (!gs) break;
        if (!gs->isSaving) {
            Log::Message("closing: the cloud copy is saved");
            return true;
        }
        if (gs->saveFailed) break;
        backend.Sleep(kPause);
    }
    Log::Message("closing: the cloud copy was not saved; the next start uploads it");
    return false;
}

}  // namespace fourteen
