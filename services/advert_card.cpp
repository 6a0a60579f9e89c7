/*
 * Builds a full-screen card, runs it on accumulated frame time and reports one result. Open has to
 * fill the fields before it calls Build, because Build reads the texts and draws the first frame.
 * Each Update adds the frame's time, looks for a skip, then for the end of the run, and otherwise
 * redraws the countdown and showcase. The natural end, a skip and destruction all meet in Finish,
 * and its callers check finished_ first so that no second result goes out.
 */
#include "services/advert_card.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/world.h"

namespace fourteen {

namespace {
// A UI child spanning its anchors, grown by the offsets (canvas units).
Obj Child(Obj parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size = {0, 0}) {
    // When both anchors are the same point, size is the whole extent, centred there: 560 by 560
    // gives offsets of -280 and 280. With size zero the child fills its anchors exactly.
    Obj o = World::Current().CreateObject(name, parent, true);
    RectTransform& r = o->Rect();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.offsetMin = size * -0.5f;
    r.offsetMax = size * 0.5f;
    return o;
}

Text* Label(Obj o, const std::string& text, int maxSize, TextAnchor alignment, Color color) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->autoSize = true;
    t->maxSize = maxSize;
    t->alignment = alignment;
    t->color = color;
    return t;
}
}  // namespace

Obj AdvertCard::Open(AdvertCardContent content, AdvertTiming timing, bool autoSkip, Done done) {
    Obj root = World::Current().CreateObject(kRoot, {}, true);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* card = root->AddComponent<AdvertCard>();
    card->content_ = std::move(content);
    card->timing_ = timing;
    card->autoSkip_ = autoSkip;
    card->done_ = std::move(done);
    card->Build();
    return root;
}

void AdvertCard::Build() {
    const Color ink{1, 1, 1, 1}, soft{1, 1, 1, 0.7f};
    // The backdrop takes every press: nothing underneath gets input while the card runs.
    Obj back = Child(object(), "AdvertBack", {0, 0}, {1, 1});
    back->AddComponent<Image>()->color = content_.background;

    Label(Child(back, "AdvertHeading", {0.06f, 0.93f}, {0.7f, 0.975f}), content_.heading, 44,
          TextAnchor::MiddleLeft, soft);
    showcase_ = Child(back, kShowcase, {0.5f, 0.58f}, {0.5f, 0.58f}, {560, 560});
    picture_ = Ref<Image>(showcase_->AddComponent<Image>());
    picture_->preserveAspect = true;
    picture_->raycastTarget = false;
    Label(Child(back, "AdvertTitle", {0.08f, 0.3f}, {0.92f, 0.37f}), content_.title, 84,
          TextAnchor::MiddleCenter, ink);
    Label(Child(back, "AdvertText", {0.1f, 0.18f}, {0.9f, 0.29f}), content_.text, 52, TextAnchor::UpperCenter,
          soft);

    Obj ring = Child(back, "AdvertCountdown", {0.89f, 0.95f}, {0.89f, 0.95f}, {130, 130});
    ring_ = Ref<Image>(ring->AddComponent<Image>());
    ring_->sprite = Resources::GetSprite("UI/disc");
    ring_->color = {1, 1, 1, 0.35f};
    ring_->type = Image::Type::Filled;
    ring_->fillMethod = Image::FillMethod::Radial360;
    ring_->raycastTarget = false;
    seconds_ = Ref<Text>(Label(Child(ring, kSeconds, {0, 0}, {1, 1}), "", 64, TextAnchor::MiddleCenter, ink));

    skip_ = Child(back, kSkip, {0.5f, 0.075f}, {0.5f, 0.075f}, {440, 130});
    skip_->AddComponent<Image>()->sprite = Resources::GetSprite("UI/button");
    skip_->AddComponent<Button>()->AddListener([this] { Skip(); });
    Label(Child(skip_, "AdvertSkipText", {0.08f, 0.1f}, {0.92f, 0.9f}), content_.skipLabel, 56,
          TextAnchor::MiddleCenter, {0.16f, 0.14f, 0.28f, 1});
    // Hidden until Update sees skipAfter pass; Skip checks the time itself as well.
    skip_->SetActive(false);
    ShowFrame();
}

void AdvertCard::Update() {
    if (finished_) return;
    elapsed_ += Time::Delta();
    // Skipping is tested before the end of the run, so in a frame that passes both limits an
    // automatic skip or a key press gives Skipped, not Finished.
    if (elapsed_ >= timing_.skipAfter) {
        if (autoSkip_) return Finish(ShowResult::Skipped, false);
        if (!skip_->ActiveSelf()) skip_->SetActive(true);
        const Input& in = GetInput();
        if (in.GetKeyDown("Escape") || in.GetKeyDown("Return") || in.GetKeyDown("Space"))
            return Finish(ShowResult::Skipped, false);
    }
    if (elapsed_ >= timing_.videoSeconds) return Finish(ShowResult::Finished, false);
    ShowFrame();
}

void AdvertCard::ShowFrame() {
    // With a 6 second run and 1.2 seconds elapsed, 4.8 are left: the label rounds up to 5 and the
    // ring is filled to 0.8.
    const double left = std::max(0.0, timing_.videoSeconds - elapsed_);
    if (seconds_) seconds_->text = std::to_string(static_cast<int>(std::ceil(left)));
    if (ring_)
        ring_->fillAmount = timing_.videoSeconds > 0 ? static_cast<float>(left / timing_.videoSeconds) : 0.f;
    if (!picture_ || content_.frames.empty()) return;
    // Every picture gets an equal share of the run; the showcase breathes while it shows.
    const double share = timing_.videoSeconds / static_cast<double>(content_.frames.size());
    // Four pictures in 6 seconds get 1.5 seconds each, so 3.2 seconds elapsed shows index 2. The
    // upper limit keeps the index on the last picture if the division reaches the count.
    const auto i = std::min(content_.frames.size() - 1, static_cast<std::size_t>(elapsed_ / share));
    picture_->sprite = content_.frames[i];
    // The scale swings between 0.95 and 1.05, about once every 1.26 seconds.
    const float pulse = 1.f + 0.05f * static_cast<float>(std::sin(elapsed_ * 5.0));
    showcase_->localScale = {pulse, pulse, 1};
}

void AdvertCard::Skip() {
    if (!finished_ && elapsed_ >= timing_.skipAfter) Finish(ShowResult::Skipped, false);
}

void AdvertCard::OnDestroy() {
    // A card that Finish destroyed has finished_ set already and stays quiet here; one removed
    // from outside reports Failed with cut set.
    if (!finished_) Finish(ShowResult::Failed, true);
}

void AdvertCard::Finish(ShowResult result, bool cut) {
    // The flag is set before Destroy, so OnDestroy cannot report again. The callback moves to a
    // local variable because it runs last, after the card has been given up, and no member is
    // touched from there on. A cut card is already being destroyed, so Destroy is left out.
    finished_ = true;
    Done done = std::move(done_);
    if (!cut) Destroy(object());
    if (done) done(result, cut);
}

}  // namespace fourteen
