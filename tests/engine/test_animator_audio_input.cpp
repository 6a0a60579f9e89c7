// Animator states and triggers on sprites, silent audio that plays for a clip's length, and keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/render2d.h"
#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "engine_fixture.h"

namespace fourteen {
namespace {

using testing_engine::EngineTest;
using testing_engine::ScopedDataDir;
using testing_engine::TempDir;

// The root tag closes itself: Svg(10) declares a 10 by 10 picture with nothing in it. That is
// enough here, as the tests compare sprite names and not pixels.
std::string Svg(int size) {
    const std::string s = std::to_string(size);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + s + R"(" height=")" + s + R"("/>)";
}

// A mono 16-bit WAV of the given number of data bytes at 8000 Hz (16000 bytes a second), with an
// odd-sized chunk before the data that the reader must step over with its padding byte.
std::string Wav(std::uint32_t dataBytes) {
    std::string w;
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's own order:
    // 8000 is 0x1F40 and is written 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        w += static_cast<char>(v & 0xff);
        w += static_cast<char>(v >> 8);
    };
    w += "RIFF";
    // The RIFF size counts what follows it: 4 for "WAVE", 24 for the fmt chunk with its header, 12
    // for the padded LIST chunk, 8 for the data header, then the data. With 8000 data bytes that
    // is 8048.
    u32(4 + 24 + 12 + 8 + dataBytes);
    w += "WAVEfmt ";
    u32(16);
    // In order: PCM, one channel, samples a second, bytes a second (8000 * 2), bytes a sample
    // frame, bits a sample. The comma operator runs from left to right, so the fields land in this
    // order.
    u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    w += "LIST";
    // The size says 3 although four bytes follow, because RIFF does not count the padding byte. A
    // reader that skipped just 3 would look for "data" one byte too early.
    u32(3);
    w += std::string("abc") + '\0';
    w += "data";
    u32(dataBytes);
    w += std::string(dataBytes, '\0');
    return w;
}

class MediaTest : public EngineTest {
  protected:
    // The body runs after the members below are built, so the files land in the folder the
    // resources already point at.
    MediaTest() {
        data.Write("a.svg", Svg(10));
        data.Write("b.svg", Svg(20));
        // "Smile" leads to a state of another name, so a trigger that was merely taken for a state
        // name would fail. "Once" differs from "Blink" in nothing but its loop flag.
        data.Write("anim.json", R"({
          "states": {"Idle": {"sprite": "a"}, "Happy": {"sprite": "b"},
                     "Blink": {"frames": ["a", "b"], "fps": 10},
                     "Once": {"frames": ["a", "b"], "fps": 10, "loop": false}},
          "triggers": {"Smile": "Happy", "Calm": "Idle"},
          "default": "Idle"})");
        // 8000 bytes at 16000 a second last 0.5 s, which is 30 frames of the fixture's 1/60 s.
        data.Write("Audio/tone.wav", Wav(8000));
    }
    // An object built as a scene would build it, with an animator on the given graphic.
    Animator* Animated(const char* graphic, bool ui) {
        const std::string desc = std::string(R"({"name": "Face", "ui": )") + (ui ? "true" : "false") +
                                 R"(, "components": [{"type": ")" + graphic +
                                 R"("}, {"type": "Animator", "controller": "anim"}]})";
        face = BuildObject(nlohmann::ordered_json::parse(desc), {});
        return face->GetComponent<Animator>();
    }
    // Reads whichever graphic the object carries, so one test body serves both kinds. Animated
    // must have run first, since it sets face.
    std::string Shown() const {
        const Sprite* s = nullptr;
        if (auto* r = face->GetComponent<SpriteRenderer>()) s = r->sprite;
        if (auto* i = face->GetComponent<Image>()) s = i->sprite;
        return s ? s->name : "none";
    }
    TempDir data;
    // Must stay below data, whose path it takes. Members are destroyed in reverse, so the
    // resources point back to the old folder before this one is deleted.
    ScopedDataDir dataDir{data.path()};
    Obj face;
};

struct GraphicCase {
    const char* graphic;
    bool ui;
};

// EngineTest already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AnimatorTest : public MediaTest, public ::testing::WithParamInterface<GraphicCase> {};

// No frame runs in this test, so each change of sprite must come from the call itself and not from
// a later Update.
TEST_P(AnimatorTest, PlayAndSetTriggerSwitchTheSpriteAtOnce) {
    Animator* anim = Animated(GetParam().graphic, GetParam().ui);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->State(), "Idle");
    EXPECT_EQ(Shown(), "a") << "the default state shows from Awake on";
    anim->Play("Happy");
    EXPECT_EQ(Shown(), "b");
    anim->SetTrigger("Calm");
    EXPECT_EQ(anim->State(), "Idle");
    EXPECT_EQ(Shown(), "a");
    // Goes back to "b" first; otherwise the check after the next trigger would pass even if that
    // trigger did nothing.
    anim->SetTrigger("Smile");
    EXPECT_EQ(Shown(), "b");
    anim->SetTrigger("Idle");  // no entry: the state of the same name
    EXPECT_EQ(Shown(), "a");
    anim->Play("Missing");
    EXPECT_EQ(Shown(), "a") << "an unknown state leaves the sprite as it was";
}

INSTANTIATE_TEST_SUITE_P(Graphics, AnimatorTest,
                         ::testing::Values(GraphicCase{"SpriteRenderer", false}, GraphicCase{"Image", true}));

TEST_F(MediaTest, FrameStatesAdvanceWithGameTimeAndLoopOrHold) {
    Animator* anim = Animated("SpriteRenderer", false);
    // Sampled in the middle of each tenth of a second: 10 frames a second.
    auto play = [&](const char* state) {
        anim->Play(state);
        std::string seen;
        // Three frames make 0.05 s and each further six add 0.1 s, so the samples fall near 0.05,
        // 0.15, 0.25 and 0.35 s. Rounding in the summed frame times cannot tip a sample over a
        // change of picture.
        Frames(3);
        // The frames run in the loop's step, after the sample is taken, so the first sample is the
        // one at 0.05 s.
        for (int i = 0; i < 4; ++i, Frames(6)) seen += Shown();
        return seen;
    };
    EXPECT_EQ(play("Blink"), "abab");
    // Play starts the new state at its first picture, although "Blink" ran before it. At 0.25 s a
    // looping state would be back at "a"; this one holds "b".
    EXPECT_EQ(play("Once"), "abbb");
}

TEST_F(MediaTest, AClipsLengthComesFromItsWavHeader) {
    const AudioClip* clip = Resources::GetClip("Audio/tone");
    ASSERT_NE(clip, nullptr);
    // 8000 data bytes divided by 16000 a second. Counting the headers or the LIST chunk as sound
    // would give a longer time.
    EXPECT_FLOAT_EQ(clip->seconds, 0.5f);
    EXPECT_EQ(Resources::GetClip("Audio/none"), nullptr);
}

TEST_F(MediaTest, ASilentSourcePlaysForItsClipsLengthOfGameTime) {
    auto* source = Make("Speaker")->AddComponent<AudioSource>();
    source->clip = Resources::GetClip("Audio/tone");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // 29 frames are about 0.483 s, just short of the clip's end; the next one reaches it.
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);  // 0.5 s
    EXPECT_FALSE(source->IsPlaying());

    source->loop = true;
    source->Play();
    // 1.5 s, three times the clip's length.
    Frames(90);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    // The loop flag is still set and no frame runs before the check, so the clip cannot have ended
    // by itself: the deactivation must have stopped it.
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "a source stops when its object is deactivated";
    // The cast gives null if another device is in place, and the assertion then ends the test
    // before the pointer is used.
    auto* silent = dynamic_cast<NullAudio*>(&Audio());
    ASSERT_NE(silent, nullptr);
    ASSERT_FALSE(silent->played.empty());
    EXPECT_EQ(silent->played.back(), "Audio/tone");
}

TEST_F(MediaTest, TheSilentDeviceForgetsWhatHasFinishedPlaying) {
    auto* source = Make("Speaker")->AddComponent<AudioSource>();
    const AudioClip* tone = Resources::GetClip("Audio/tone");
    ASSERT_NE(tone, nullptr);
    NullAudio silent;
    // The device is a local of this test, so it has to be taken out again at the end. Below this
    // line the checks are EXPECTs, since a failing ASSERT would return early and skip that step.
    SetAudioDevice(&silent);
    source->loop = true;
    source->clip = tone;
    source->Play();  // a looping voice outlives any number of one-shots
    for (int i = 0; i < 1000; ++i) {
        source->PlayOneShot(tone);
        Frames(1);
    }
    // One Play and 1000 one-shots.
    EXPECT_EQ(silent.playedTotal, 1001);
    EXPECT_EQ(silent.played.size(), NullAudio::kRecentClips);
    EXPECT_EQ(silent.played.back(), "Audio/tone");
    // A one-shot of 30 frames started in each frame leaves about 30 alive, plus the looping voice.
    // 40 gives some room, while voices that were never dropped would number 1001.
    EXPECT_LE(silent.VoiceCount(), 40u) << "voices of clips that ended must be dropped";
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    SetAudioDevice(nullptr);
}

// Writes down the frames in which a key went down and those in which it was held.
class KeyWatch : public Component {
  public:
    std::string key;
    // Holds frame numbers, so a test can check both how often something was seen and when.
    std::vector<std::uint64_t> down, held, up;
    void Update() override {
        if (GetInput().GetKeyDown(key)) down.push_back(Time::Frame());
        if (GetInput().GetKey(key)) held.push_back(Time::Frame());
        if (GetInput().GetKeyUp(key)) up.push_back(Time::Frame());
    }
};

using Frames_ = std::vector<std::uint64_t>;

class InputTest : public EngineTest {};

TEST_F(InputTest, AKeyIsDownOnlyInTheFrameItWentDownAndNamesIgnoreCase) {
    auto* watch = Make("Keys")->AddComponent<KeyWatch>();
    watch->key = "L";
    // Frame 1 passes without a key, so the press queued next belongs to frame 2, and three frames
    // later the release belongs to frame 5.
    Frames(1);
    engine.input().QueueKey("l");
    Frames(3);
    engine.input().QueueKeyUp("l");
    Frames(2);
    EXPECT_EQ(watch->down, (Frames_{2}));
    EXPECT_EQ(watch->held, (Frames_{2, 3, 4}));
    EXPECT_EQ(watch->up, (Frames_{5}));
    EXPECT_FALSE(engine.input().GetKeyDown("L"));
}

TEST_F(InputTest, AKeyPressedAndReleasedBetweenTwoFramesIsDownOnceAndNotLeftHeld) {
    auto* watch = Make("Keys")->AddComponent<KeyWatch>();
    watch->key = "space";
    // Both events wait for the same frame. If the release simply cancelled the press, a quick tap
    // would be lost.
    engine.input().QueueKey("Space");
    engine.input().QueueKeyUp("Space");
    Frames(3);
    EXPECT_EQ(watch->down, (Frames_{1}));
    EXPECT_EQ(watch->held, (Frames_{1}));
    EXPECT_EQ(watch->up, (Frames_{1})) << "down and up in the same frame";
}

TEST_F(InputTest, AConsumedKeyIsNotDownForLaterReaders) {
    // Consumes "return" while the test queues "Return", so the match must ignore case here as
    // well.
    struct Taker : Component {
        void Update() override { GetInput().ConsumeKey("return"); }
    };
    // Made before the watcher, so its Update takes the key before the watcher looks.
    Make("First")->AddComponent<Taker>();
    auto* later = Make("Later")->AddComponent<KeyWatch>();
    later->key = "Return";
    engine.input().QueueKey("Return");
    Frames(2);
    EXPECT_TRUE(later->down.empty());
    EXPECT_EQ(later->held, (Frames_{1, 2})) << "still held";
}

TEST_F(InputTest, DerivedPointerEventsAreNeitherObservedNorDeviceInput) {
    std::vector<RawInput> seen;
    // The callback writes to a local, while the engine belongs to the fixture and outlives it;
    // hence the reset to null at the end.
    engine.input().SetObserver([&](const RawInput& e) { seen.push_back(e); });
    engine.input().QueueDerivedPointer(RawPointer::Kind::Press, {10, 20});
    Frames(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(engine.input().DevicePointerActive());
    EXPECT_TRUE(engine.input().PointerHeld()) << "they still move the pointer";
    engine.input().QueuePointer(RawPointer::Kind::Move, {30, 40});
    engine.input().QueueKey("F1");
    Frames(1);
    EXPECT_TRUE(engine.input().DevicePointerActive());
    // The derived press is still missing from the list, and the two device events come in the
    // order they were queued.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].kind == RawInput::Kind::Pointer && seen[0].pointer.screen == Vec2(30, 40));
    EXPECT_TRUE(seen[1].kind == RawInput::Kind::KeyDown && seen[1].key == "F1");
    engine.input().SetObserver(nullptr);
}

}  // namespace
}  // namespace fourteen

namespace fourteen {
namespace {

// The sizes SVG files declare, as drawing tools write them.
TEST(SvgSize, WidthAndHeightElseTheViewBoxElseAHundred) {
    // A row for each rule: units such as px are dropped, spaces and line breaks around "=" are
    // allowed, and a view box gives its third and fourth numbers, so "-10 -10, 200 150" is 200 by
    // 150. Width and height count just as a pair of usable values: a lone width without a view box
    // falls to 100 by 100, and a negative one falls back to the view box. Neither stroke-width nor
    // a child's width is taken for the root's.
    struct Case {
        const char* svg;
        Vec2 size;
    } cases[] = {
        {R"(<?xml version="1.0"?><svg xmlns="x" width="120" height="80.5">)", {120, 80.5f}},
        {"<svg\n  width = \"64px\"\theight=\"32\" viewBox=\"0 0 9 9\">", {64, 32}},
        {R"(<svg viewBox="-10 -10, 200 150"><rect width="3" height="4"/></svg>)", {200, 150}},
        {R"(<svg stroke-width="7" viewBox="0 0 50 60">)", {50, 60}},  // no width of its own
        {R"(<svg width="-5" height="5" viewBox="0 0 30 40">)", {30, 40}},
        {R"(<svg width="20">)", {100, 100}},
        {R"(<svg width="20" height="30")", {100, 100}},  // the tag never closes
        {"no svg at all", {100, 100}},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::SvgSize(c.svg), c.size) << c.svg;
}

}  // namespace
}  // namespace fourteen
