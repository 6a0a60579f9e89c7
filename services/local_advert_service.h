#pragma once
// The local advert service: a "video" is a full-screen card of our own with a countdown that a
// player can skip after two seconds and that closes by itself. Each placement has a video ready
// a short time after initialisation and again a short time after each showing. All times are game
// time, so a seeded headless run replays exactly.
#include <map>

#include "services/advert_service.h"

namespace fourteen {

class LocalAdvertService : public AdvertService {
  public:
    LocalAdvertService(AdvertMode mode, AdvertTiming timing);
    ~LocalAdvertService() override { *alive_ = false; }

    bool IsSupported() const override { return mode_ != AdvertMode::Off; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(std::string_view placementId) const override;
    std::optional<VideoContent> GetContent(std::string_view placementId) const override;
    void Show(const VideoContent& video, std::function<void(ShowResult)> done) override;
    bool Showing() const override { return showing_; }
    void SetCardSource(AdvertCardSource source) override { cardSource_ = std::move(source); }

    AdvertMode Mode() const { return mode_; }
    // When the placement's next video is ready (game time).
    double ReadyAt(std::string_view placementId) const;

  private:
    void Finished(const std::string& placementId, ShowResult result,
                  const std::function<void(ShowResult)>& done);

    AdvertMode mode_;
    AdvertTiming timing_;
    bool initialized_ = false;
    bool showing_ = false;
    double initAt_ = 0;
    std::map<std::string, double, std::less<>> readyAt_;  // placements shown at least once
    AdvertCardSource cardSource_;
    // A card still on screen when the service is replaced reports to nobody.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace fourteen
