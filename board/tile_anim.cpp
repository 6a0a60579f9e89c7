// The small animations of pieces and badges, drawing layers, and the cell's colour.
#include <cmath>

#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/render2d.h"
#include "engine/world.h"

namespace fourteen {

void QV_Tile::Load(const SceneFields& f) { f.Get("NumPrefab", NumPrefab); }

void QV_Tile::Start() { Black(); }

// The tint follows two stored settings. With minimalism on, four named times of day have their own
// colour and any other value gets the dark one; with it off, "Dusk" and "Night" are dark and the
// rest keep the light grey.
void QV_Tile::Black() {
    Color c{0.775f, 0.775f, 0.775f, 1};
    std::string color = PlayerPrefs().GetString(PrefKeys::Color);
    if (PlayerPrefs().GetString(PrefKeys::Minimalism) == "On") {
        if (color == "Morning")
            c = {1, 0.816f, 0.559f, 1};
        else if (color == "Day")
            c = {0.455f, 0.639f, 0.729f, 1};
        else if (color == "Evening")
            c = {0.787f, 0.269f, 0.255f, 1};
        else if (color == "Dusk")
            c = {0.173f, 0.153f, 0.463f, 1};
        else
            c = {0.125f, 0.125f, 0.125f, 1};
    } else if (color == "Dusk" || color == "Night") {
        c = {0.125f, 0.125f, 0.125f, 1};
    }
    if (auto* r = gameObject().GetComponent<SpriteRenderer>()) r->color = c;
}

void QV_Tile::LVLnm(QV_Obj::Status status) {
    if (MyObj) MyObj->SetPlayerStatus(status);
}

// Moves a piece to another layer part by part, by child index. Nothing recurses, so a part nested
// deeper keeps its old layer unless it is added here.
void QV_Tile::Sort(Obj tr, const std::string& id) {
    GameObject* piece = tr.get();
    if (!piece) return;
    auto layer = [&](Obj o) {
        if (GameObject* g = o.get()) {
            if (auto* r = g->GetComponent<SpriteRenderer>()) r->sortingLayerName = id;
            if (auto* s = g->GetComponent<SortingGroup>()) s->sortingLayerName = id;
            if (auto* t = g->GetComponent<TextMesh>()) t->sortingLayerName = id;
        }
    };
    layer(tr);
    Obj face = piece->Child(0), badge = piece->Child(1);
    layer(face);
    if (face) layer(face->Child(0));  // the number rides with its face
    layer(badge);
    if (badge) {
        layer(badge->Child(0));
        layer(badge->Child(1));
    }
}

// The offset leads from the neighbour's own centre towards the pressed cell, so the piece above
// ("Up") drops by 0.25. A name that is no side, such as "Normal", gives the centre, which is how a
// preview is taken back.
Vec3 QV_Tile::TargetPOs(const std::string& I) {
    if (I == "Up") return {0, -0.25f, 0};
    if (I == "Down") return {0, 0.25f, 0};
    if (I == "Left") return {0.25f, 0, 0};
    if (I == "Right") return {-0.25f, 0, 0};
    return {0, 0, 0};
}

Vec3 QV_Tile::TargetRot(const std::string& I) {
    if (I == "Up" || I == "Left") return {0, 0, -20};
    if (I == "Down" || I == "Right") return {0, 0, 20};
    return {0, 0, 0};
}

// A piece rests at 0.9. An unknown name gives zero, so TScale would shrink the piece away.
Vec3 QV_Tile::TargetScale(const std::string& I) {
    if (I == "UpS") return {1.8f, 1.8f, 1};
    if (I == "DownS" || I == "SDown") return {0.9f, 0.9f, 1};
    return {0, 0, 0};
}

Vec3 QV_Tile::TargetSPOs(const std::string& I) {
    if (I.rfind("Tile", 0) == 0 && I.size() > 4 &&
        I.find_first_not_of("0123456789", 4) == std::string::npos) {
        // Seven cells share each value of n / 7, a whole-number division: Tile0 shifts by 0.15,
        // Tile24 by 0 and Tile48 by -0.15.
        int n = std::stoi(I.substr(4));
        if (n >= 0 && n <= 48) return {0.05f * static_cast<float>(3 - n / 7), -0.05f, 0};
    }
    return {0, 0, 0};
}

Routine QV_Tile::Drag(Obj child, std::string I) {
    Sort(child, "Default");
    Vec3 target = TargetPOs(I), angles = TargetRot(I);
    // The piece is looked up again each frame, so the glide ends quietly if it is destroyed
    // meanwhile.
    while (GameObject* c = child.get()) {
        c->localPosition = MoveTowards(c->localPosition, target, 5 * Time::Delta());
        c->localEulerAngles = angles;
        if (c->localPosition == target) co_return;
        co_await NextFrame();
    }
}

Routine QV_Tile::TScale(Obj child, std::string I) {
    Vec3 scale = I == "UpS" ? Rules().previewScale : TargetScale(I);
    bool down = I == "DownS" || I == "SDown";
    Vec3 pos{0, 0, 0};
    if (!down && child && child->Parent())
        pos = PreviewOffset(child->Parent()->name);
    else
        pos = TargetSPOs(I);
    while (GameObject* c = child.get()) {
        c->localPosition = MoveTowards(c->localPosition, pos, 5 * Time::Delta());
        c->localScale = MoveTowards(c->localScale, scale, 5 * Time::Delta());
        // Scale alone ends the loop. Growing from 0.9 to 1.8 takes about a quarter of a second,
        // while the offset of at most 0.16 is covered much sooner.
        if (c->localScale == scale) break;
        co_await NextFrame();
    }
    if (Rules().settleWait > 0) co_await Seconds(Rules().settleWait);
    if (I == "SDown") co_await Seconds(0.3);
    // After the waits the cell may hold another piece, so its present first child is sorted, not
    // the one passed in. An "UpS" piece stays on its raised layer.
    if (down)
        if (Obj first = FirstChild()) Sort(first, "Default");
}

// Grows past the resting size to 1, then snaps to 0.9. The small flag clears only on arrival, not
// when the piece disappears on the way.
Routine QV_Tile::SerMyObj(Obj obj) {
    const Vec3 full{1, 1, 1};
    while (GameObject* o = obj.get()) {
        o->localScale = MoveTowards(o->localScale, full, 2 * 5 * Time::Delta());
        if (o->localScale == full) {
            o->localScale = {0.9f, 0.9f, 1};
            small = false;
            co_return;
        }
        co_await NextFrame();
    }
}

Routine QV_Tile::HideMyObj(Obj obj) {
    if (GameObject* o = obj.get()) o->localScale = {1, 1, 1};
    while (GameObject* o = obj.get()) {
        o->localScale = MoveTowards(o->localScale, Vec3{0, 0, 0}, 2 * 5 * Time::Delta());
        if (o->localScale == Vec3{0, 0, 0}) {
            small = true;
            // Completes the delete or swap, which may destroy this piece or hand it to the other
            // cell, so nothing may touch it afterwards. A piece destroyed before reaching zero
            // does not get here.
            ItemStep();
            co_return;
        }
        co_await NextFrame();
    }
}

Routine QV_Tile::MarkMyObj(Obj obj) {
    const Vec3 chosen{1.15f, 1.15f, 1};
    // ITTrue leaves the first chosen piece at whatever angle its rocking stopped, so it is
    // straightened here.
    if (GameObject* o = obj.get()) o->localEulerAngles = {0, 0, 0};
    while (GameObject* o = obj.get()) {
        o->localScale = MoveTowards(o->localScale, chosen, 2 * Time::Delta());
        if (o->localScale == chosen) co_return;
        co_await NextFrame();
    }
}

Routine QV_Tile::SerizComb(Obj tr) {
    if (GameObject* b = tr.get()) b->localScale = {0, 0, 0};
    const Vec3 over{0.45f, 0.45f, 0.45f};
    while (GameObject* b = tr.get()) {
        b->localScale = MoveTowards(b->localScale, over, 4 * Time::Delta());
        // The badge overshoots to 0.45 and settles at 0.4.
        if (b->localScale == over) {
            b->localScale = {0.4f, 0.4f, 0.4f};
            co_return;
        }
        co_await NextFrame();
    }
}

// Shrinks from the overshoot size; the badge object itself remains, at scale zero.
Routine QV_Tile::HideComb(Obj tr) {
    if (GameObject* b = tr.get()) b->localScale = {0.45f, 0.45f, 0.45f};
    while (GameObject* b = tr.get()) {
        b->localScale = MoveTowards(b->localScale, Vec3{0, 0, 0}, 4 * Time::Delta());
        if (b->localScale == Vec3{0, 0, 0}) co_return;
        co_await NextFrame();
    }
}

}  // namespace fourteen
