// Inks that read on every theme and look: a text keeps its own colour where it has enough contrast
// against what is behind it, and otherwise takes the dark ink, white or black. What is behind it is
// the camera's background under every image of its parents, each drawn by its alpha (a darkening
// layer by the alpha it fades in to). (The icons are white stickers with a dark outline of their own:
// they read on anything.)
#include "engine/render2d.h"
#include "ui/qv_menu_in_game.h"
#include "ui/theme_colors.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace T = ThemeColors;

namespace {
std::uint64_t Key(Obj o) { return (std::uint64_t{o.Index()} << 32) | o.Generation(); }

// The colour an image shows, without a button's pressed or disabled tint.
Color Shown(const GameObject& o, const Image& img) {
    auto* b = o.GetComponent<Button>();
    if (b && (b->targetGraphic ? b->targetGraphic.get() == &img : o.GetComponent<Graphic>() == &img))
        return b->BaseColor();
    return img.color;
}

// A window's body lies on the centre of its frame, a sibling rather than a parent.
Image* WindowBackdrop(Obj body) {
    if (body->name != UiNames::PanelBody) return nullptr;
    Obj content = body->Parent();
    Obj frame = content ? content->FindChild("Frame") : Obj{};
    Obj centre = frame ? frame->FindChild("с") : Obj{};
    return centre ? centre->GetComponent<Image>() : nullptr;
}
}  // namespace

void QV_MenuInGame::Legibility() {
    for (Obj o : CanvasChild) LegibleText(o);
}

void QV_MenuInGame::LegibleText(Obj o) {
    auto* text = o ? o->GetComponent<Text>() : nullptr;
    if (!text) return;
    Camera* cam = MCamera ? MCamera->GetComponent<Camera>() : nullptr;
    Color behind = cam ? cam->backgroundColor : Color::Black();
    const Color designed = designedInk_.try_emplace(Key(o), text->color).first->second;
    std::vector<Obj> chain;
    for (Obj p = o->Parent(); p && p != object(); p = p->Parent()) chain.push_back(p);
    for (auto p = chain.rbegin(); p != chain.rend(); ++p) {
        if (Image* window = WindowBackdrop(*p)) behind = T::Over(behind, window->color);
        if (auto* under = (*p)->GetComponent<Image>()) {
            // A darkening layer is judged as it is while its texts show, not at its hidden alpha.
            Color shown = Shown(**p, *under);
            if (*p == Black || *p == BlackReward) shown.a = kDarkened;
            behind = T::Over(behind, shown);
        }
    }
    text->color = T::ReadableInk(designed, behind, T::kInkContrast);
}

}  // namespace fourteen
