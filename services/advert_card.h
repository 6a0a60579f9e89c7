#pragma once
// The local service's "video": a full-screen card over every canvas, with a showcase that cycles
// its pictures, a countdown, and a skip control that appears after a while. It ends by itself
// (finished), by the skip control (skipped), or with its scene (the service is told; nobody else).
#include <functional>

#include "engine/ui.h"
#include "services/advert_service.h"

namespace fourteen {

class AdvertCard : public Component {
  public:
    // The objects of a card, by name (scripts tap "AdvertSkip").
    static constexpr const char* kRoot = "AdvertCard";
    static constexpr const char* kSkip = "AdvertSkip";
    static constexpr const char* kSeconds = "AdvertSeconds";
    static constexpr const char* kShowcase = "AdvertShowcase";
    // Over every canvas of the game.
    static constexpr int kSortingOrder = 1000;

    // `done` gets the result once; `cut` is true when the card went with its scene.
    using Done = std::function<void(ShowResult result, bool cut)>;
    static Obj Open(AdvertCardContent content, AdvertTiming timing, bool autoSkip, Done done);

    void Update() override;
    void OnDestroy() override;
    // The skip control: skips once it is shown.
    void Skip();
    double Elapsed() const { return elapsed_; }

  private:
    void Build();
    void Finish(ShowResult result, bool cut);
    void ShowFrame();

    AdvertCardContent content_;
    AdvertTiming timing_;
    bool autoSkip_ = false;
    Done done_;
    bool finished_ = false;
    double elapsed_ = 0;
    Obj skip_, showcase_;
    Ref<Text> seconds_;
    Ref<Image> ring_, picture_;
};

}  // namespace fourteen
