// The local advert service: readiness in game time, the card a player sees, its countdown, skip and
// end, the modes of --adverts, and a card that goes with its scene.
#include <optional>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/ui.h"
#include "services/advert_card.h"
#include "services/local_advert_service.h"

namespace fourteen {
namespace {

using testing_engine::EngineTest;

// Short, distinct times, each a whole number of 1/60 s frames away from the others.
constexpr AdvertTiming kTiming{.readyAfterInit = 1, .readyAfterShow = 2, .videoSeconds = 3, .skipAfter = 1.5};
// At this step the skip control is due after 90 frames and the video ends after 180.
constexpr float kDt = 1.f / 60.f;

class AdvertService : public EngineTest {
  protected:
    // The chosen service outlives the fixture, so the default mode is put back for the tests that
    // follow.
    ~AdvertService() override { UseAdverts(AdvertMode::Local); }

    void Use(AdvertMode mode) {
        UseAdverts(mode, kTiming);
        // Supplies the card's words here, so the tests need none of the game's own texts.
        Adverts().SetCardSource([](const std::string& placement) {
            AdvertCardContent c;
            c.title = "card for " + placement;
            c.skipLabel = "Skip";
            return c;
        });
    }
    // Frames until game time has passed `seconds` more.
    void Run(double seconds) {
        // The small allowance keeps rounding from costing an extra frame: Run(1) should stop after
        // 60 frames even if their sum falls a hair below one second.
        const double until = world().Total() + seconds - 1e-9;
        while (world().Total() < until) Frames(1, kDt);
    }
    void ShowVideo(const std::string& placement = "video") {
        std::optional<VideoContent> v = Adverts().GetContent(placement);
        // Leaves only this helper on failure; the calling test goes on and fails at its check of
        // results.
        ASSERT_TRUE(v) << "no video ready for " << placement;
        Adverts().Show(*v, [this](ShowResult r) { results.push_back(r); });
    }
    Obj Card() { return world().Find(AdvertCard::kRoot); }
    void Key(const char* key) {
        // Press and release fall in separate frames, so the key is seen as held for one of them.
        engine.input().QueueKey(key);
        Frames(1, kDt);
        engine.input().QueueKeyUp(key);
        Frames(1, kDt);
    }
    Obj SkipControl() { return world().Find(AdvertCard::kSkip); }

    std::vector<ShowResult> results;
};

TEST_F(AdvertService, PlacementsBecomeReadyAfterInitialisationAndAfterEachShowing) {
    Use(AdvertMode::Local);
    EXPECT_TRUE(Adverts().IsSupported());
    // Five seconds is well over the one-second wait, which shows that the wait is counted from
    // Initialize and not from the start of the game.
    Run(5);
    EXPECT_FALSE(Adverts().IsReady("video")) << "nothing is ready before initialisation";
    Adverts().Initialize("fourteen-test", false);
    Run(kTiming.readyAfterInit - 0.05);
    EXPECT_FALSE(Adverts().IsReady("video"));
    EXPECT_FALSE(Adverts().GetContent("video"));
    Run(0.05);
    EXPECT_TRUE(Adverts().IsReady("video"));
    EXPECT_TRUE(Adverts().IsReady("continue")) << "every placement has its first video";

    ShowVideo("video");
    EXPECT_TRUE(Adverts().Showing());
    EXPECT_FALSE(Adverts().IsReady("continue")) << "one video at a time";
    // The video ends at 3 s, so 0.1 s of the two-second wait is already over here. The next run
    // brings it to 1.9 s, still not ready, and the last one to 2.1 s. Counted from the start of
    // the video, the wait would be over by now.
    Run(kTiming.videoSeconds + 0.1);
    ASSERT_EQ(results, std::vector{ShowResult::Finished});
    EXPECT_TRUE(Adverts().IsReady("continue")) << "other placements are not held back";
    EXPECT_FALSE(Adverts().IsReady("video"));
    Run(kTiming.readyAfterShow - 0.2);
    EXPECT_FALSE(Adverts().IsReady("video"));
    Run(0.2);
    EXPECT_TRUE(Adverts().IsReady("video"));
}

TEST_F(AdvertService, TheCardCountsDownBlocksInputAndEndsItselfWithOneResult) {
    Use(AdvertMode::Local);
    Adverts().Initialize("fourteen-test", false);
    Run(kTiming.readyAfterInit);
    // A button under the card: it must not get the press.
    Obj under = Make("Under", {}, true);
    under->AddComponent<Canvas>();
    Obj b = Make("UnderButton", under, true);
    // Stretched over its whole parent, so the presses below would land on it if the card were not
    // in front.
    b->Rect().anchorMin = {0, 0};
    b->Rect().anchorMax = {1, 1};
    b->AddComponent<Image>();
    int pressed = 0;
    b->AddComponent<Button>()->AddListener([&] { ++pressed; });

    ShowVideo();
    Frames(2, kDt);
    ASSERT_TRUE(Card());
    // Points into the card, so it must not be read once the video has ended.
    auto* seconds = world().Find(AdvertCard::kSeconds)->GetComponent<Text>();
    EXPECT_EQ(seconds->text, "3");
    EXPECT_FALSE(SkipControl()) << "no skip in the first seconds";
    engine.PointerEvent(RawPointer::Kind::Press, {540, 960});
    engine.PointerEvent(RawPointer::Kind::Release, {540, 960});
    EXPECT_EQ(pressed, 0) << "the card takes every press";

    Run(kTiming.skipAfter);
    EXPECT_TRUE(SkipControl());
    // About 1.47 s remain here and the card shows 2, so the countdown rounds up.
    EXPECT_EQ(seconds->text, "2");
    EXPECT_TRUE(results.empty());
    Run(kTiming.videoSeconds - kTiming.skipAfter);
    ASSERT_EQ(results, std::vector{ShowResult::Finished});
    Frames(1, kDt);
    EXPECT_FALSE(Card()) << "the card closes itself";
    // Runs on past the end to catch a second result, should the finished video report again.
    Run(1);
    EXPECT_EQ(results.size(), 1u) << "one result per video";
    engine.PointerEvent(RawPointer::Kind::Press, {540, 960});
    engine.PointerEvent(RawPointer::Kind::Release, {540, 960});
    EXPECT_EQ(pressed, 1) << "input reaches the game again";
}

TEST_F(AdvertService, TheSkipControlSkipsOnceShown) {
    Use(AdvertMode::Local);
    Adverts().Initialize("fourteen-test", false);
    Run(kTiming.readyAfterInit);
    ShowVideo();
    Frames(1, kDt);
    // Calls the card directly, as there is no control to press yet. The card itself has to refuse
    // an early skip, whether it comes from here or from the key.
    world().Find(AdvertCard::kRoot)->GetComponent<AdvertCard>()->Skip();
    Key("Escape");
    EXPECT_TRUE(results.empty()) << "too early to skip";
    Run(kTiming.skipAfter);
    // Empty if the control has no place on the screen, so it is checked before use.
    std::optional<Vec2> at = engine.ScreenCenter(SkipControl());
    ASSERT_TRUE(at);
    engine.PointerEvent(RawPointer::Kind::Press, *at);
    engine.PointerEvent(RawPointer::Kind::Release, *at);
    ASSERT_EQ(results, std::vector{ShowResult::Skipped});
    // Three seconds cover both the time at which the skipped video would have finished, which must
    // add no result, and the two-second wait before the placement can show again below.
    Run(kTiming.videoSeconds);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(Adverts().Showing());

    ShowVideo();  // the keyboard's way: Escape, once the skip control shows
    Run(kTiming.skipAfter + 0.1);
    Key("Escape");
    EXPECT_EQ(results, (std::vector{ShowResult::Skipped, ShowResult::Skipped}));
}

TEST_F(AdvertService, ModesOfTheCommandLine) {
    struct Case {
        AdvertMode mode;
        bool supported;
        std::vector<ShowResult> results;  // after showing once and waiting out the video
    };
    for (const Case& c : {Case{AdvertMode::Fail, true, {ShowResult::Failed}},
                          Case{AdvertMode::Skip, true, {ShowResult::Skipped}}}) {
        // The vector is shared by both cases, and each expects exactly one result.
        results.clear();
        Use(c.mode);
        Adverts().Initialize("fourteen-test", false);
        Run(kTiming.readyAfterInit);
        ShowVideo();
        if (c.mode == AdvertMode::Fail) {
            EXPECT_EQ(results, c.results) << "fails at once";
            EXPECT_FALSE(Card());
        }
        // Stops at 1.4 s, just before the skip is due at 1.5 s, so the card must still be up.
        Run(kTiming.skipAfter - 0.1);
        if (c.mode == AdvertMode::Skip) {
            EXPECT_TRUE(Card()) << "the skipped card is seen first";
        }
        Run(kTiming.videoSeconds);
        EXPECT_EQ(results, c.results);
    }
    Use(AdvertMode::Off);
    EXPECT_FALSE(Adverts().IsSupported());
    Adverts().Initialize("fourteen-test", false);
    Run(10);
    EXPECT_FALSE(Adverts().IsInitialized());
    EXPECT_FALSE(Adverts().IsReady("video"));
    results.clear();
    // The content is made by hand because no placement is ready in this mode. Show still answers,
    // with Failed, so a caller is not left waiting.
    Adverts().Show(VideoContent{"video"}, [this](ShowResult r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector{ShowResult::Failed});
    EXPECT_EQ(ParseAdvertMode("skip"), AdvertMode::Skip);
    EXPECT_EQ(ParseAdvertMode("local"), AdvertMode::Local);
    // An unknown word gives an empty optional and not a default mode.
    EXPECT_FALSE(ParseAdvertMode("always"));
}

TEST_F(AdvertService, ACardThatGoesWithItsSceneLeavesTheServiceUsable) {
    Use(AdvertMode::Local);
    Adverts().Initialize("fourteen-test", false);
    Run(kTiming.readyAfterInit);
    ShowVideo();
    Frames(1, kDt);
    // The card is destroyed with the scene while its video runs. The result callback is dropped,
    // since its owner may have gone too, yet the service must stop showing and begin its wait for
    // the next video.
    world().ClearScene();
    EXPECT_TRUE(results.empty()) << "nobody of the old scene is called";
    EXPECT_FALSE(Adverts().Showing());
    Run(kTiming.readyAfterShow);
    EXPECT_TRUE(Adverts().IsReady("video"));
}

}  // namespace
}  // namespace fourteen
