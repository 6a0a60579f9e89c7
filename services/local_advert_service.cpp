/*
 * Keeps one advert service for the whole run and plays its videos as cards over the game.
 * Initialize notes the game time, IsReady compares the present time with each placement's due
 * time, and Show opens a card only when IsReady agrees. The card reports back to Finished, which
 * frees the service, sets the placement's next due time and passes the result on, unless the card
 * was cut off with its scene.
 */
#include "services/local_advert_service.h"

#include "engine/log.h"
#include "engine/world.h"
#include "services/advert_card.h"

namespace fourteen {

namespace {
std::unique_ptr<LocalAdvertService>& Current() {
    static std::unique_ptr<LocalAdvertService> service =
        std::make_unique<LocalAdvertService>(AdvertMode::Local, AdvertTiming{});
    return service;
}
}  // namespace

AdvertService& Adverts() { return *Current(); }

// Destroys the old service, so a reference got from Adverts() earlier must not be used after this.
void UseAdverts(AdvertMode mode, AdvertTiming timing) {
    Current() = std::make_unique<LocalAdvertService>(mode, timing);
}

AdvertMode CurrentAdvertMode() { return Current()->Mode(); }

std::optional<AdvertMode> ParseAdvertMode(std::string_view text) {
    if (text == "local") return AdvertMode::Local;
    if (text == "off") return AdvertMode::Off;
    if (text == "fail") return AdvertMode::Fail;
    if (text == "skip") return AdvertMode::Skip;
    return std::nullopt;
}

LocalAdvertService::LocalAdvertService(AdvertMode mode, AdvertTiming timing) : mode_(mode), timing_(timing) {}

void LocalAdvertService::Initialize(const std::string& gameId, bool testMode) {
    // Once per run, as a platform service: a scene start after the first changes nothing.
    if (!IsSupported() || initialized_) return;
    initialized_ = true;
    initAt_ = Time::Total();
    Log::Message("adverts: local service for '" + gameId + "'" + (testMode ? " (test mode)" : ""));
}

// With the default timing, a service initialised at 10 s has a placement's first video due at 13;
// if that showing ends at 20, the next is due at 23.
double LocalAdvertService::ReadyAt(std::string_view placementId) const {
    auto it = readyAt_.find(placementId);
    return it != readyAt_.end() ? it->second : initAt_ + timing_.readyAfterInit;
}

bool LocalAdvertService::IsReady(std::string_view placementId) const {
    return initialized_ && !showing_ && Time::Total() >= ReadyAt(placementId);
}

std::optional<VideoContent> LocalAdvertService::GetContent(std::string_view placementId) const {
    if (!IsReady(placementId)) return std::nullopt;
    return VideoContent{std::string(placementId)};
}

void LocalAdvertService::Show(const VideoContent& video, std::function<void(ShowResult)> done) {
    if (!IsReady(video.placementId) || mode_ == AdvertMode::Fail || !World::HasCurrent()) {
        // Nothing is shown, so the placement needs no new video.
        if (done) done(ShowResult::Failed);
        return;
    }
    // From here until Finished clears it, IsReady refuses every placement, so a second Show fails
    // at once.
    showing_ = true;
    Log::Message("adverts: video " + video.placementId + " begins");
    AdvertCardContent content = cardSource_ ? cardSource_(video.placementId) : AdvertCardContent{};
    AdvertCard::Open(std::move(content), timing_, mode_ == AdvertMode::Skip,
                     [this, alive = std::weak_ptr<bool>(alive_), placement = video.placementId, done](
                         ShowResult r, bool cut) {
                         // A replaced service has cleared this flag, so its card ends here without
                         // touching the destroyed `this`.
                         if (auto a = alive.lock(); a && *a) Finished(placement, r, cut ? nullptr : done);
                     });
}

void LocalAdvertService::Finished(const std::string& placementId, ShowResult result,
                                  const std::function<void(ShowResult)>& done) {
    // The state is settled before `done` runs, so a callback that asks the service sees it idle
    // with the new due time.
    showing_ = false;
    Log::Message("adverts: video " + placementId + " ends");
    readyAt_[placementId] = (World::HasCurrent() ? Time::Total() : 0) + timing_.readyAfterShow;
    if (!done) Log::Warning("adverts: a video went with its scene");
    if (done) done(result);
}

}  // namespace fourteen
