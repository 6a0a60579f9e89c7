#pragma once
// The rewarded-video advert service, as the game sees it: whether it is supported here,
// initialisation with a game identifier, per-placement readiness, and showing a placement's video
// with a callback that receives the result exactly once.
//
// One service serves the whole run (it outlives scenes, as a platform service would); `--adverts`
// picks which one. The local service shows cards of our own over everything (advert_card.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/resources.h"

namespace fourteen {

enum class ShowResult { Failed, Skipped, Finished };

// A placement's content: only showable videos are handed out.
struct VideoContent {
    std::string placementId;
};

// What a local card shows; the game fills it in (texts in its language, pictures of its skins).
struct AdvertCardContent {
    std::string heading;  // the small line on top ("Advert")
    std::string title;
    std::string text;
    std::string skipLabel;
    std::vector<const Sprite*> frames;  // the showcase, cycled over the card's run
    Color background{0.13f, 0.11f, 0.24f, 1};
};
using AdvertCardSource = std::function<AdvertCardContent(const std::string& placementId)>;

class AdvertService {
  public:
    virtual ~AdvertService() = default;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    // The placement's video while one is ready; none otherwise.
    virtual std::optional<VideoContent> GetContent(std::string_view placementId) const = 0;
    // Shows the video; `done` gets the result once (at once, Failed, when it cannot be shown).
    virtual void Show(const VideoContent& video, std::function<void(ShowResult)> done) = 0;
    // A video is on screen: nothing underneath should take input.
    virtual bool Showing() const = 0;
    // What the local cards show; other services ignore it.
    virtual void SetCardSource(AdvertCardSource) {}
};

// local: our own cards, offline; off: not supported; fail / skip: every video fails / is skipped.
enum class AdvertMode { Local, Off, Fail, Skip };
std::optional<AdvertMode> ParseAdvertMode(std::string_view text);

// How long the local service takes (seconds of game time).
struct AdvertTiming {
    double readyAfterInit = 3;  // a placement's first video
    // The next one, after a showing ends: ready by the third of the coin repeat's four checks a second
    // apart, so the last check never races the video it waits for.
    double readyAfterShow = 3;
    double videoSeconds = 6;
    double skipAfter = 2;  // the skip control appears (and the skip mode skips) after this
};

// The service of this run (the local one until told otherwise).
AdvertService& Adverts();
// Replaces the service with a fresh one of this mode.
void UseAdverts(AdvertMode mode, AdvertTiming timing = {});
AdvertMode CurrentAdvertMode();

}  // namespace fourteen
