#pragma once
// Internal to the SDL backend: draws a DrawList on one SDL_Renderer, with the textures that renderer
// owns (sprites rasterised at the size they are drawn, text lines laid out and cached).
#include <SDL.h>
#include <SDL_ttf.h>

#include <compare>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/sdl/sdl_blend.h"

namespace fourteen::sdl {

// Opens the font once per pixel size.
class Fonts {
  public:
    ~Fonts();
    TTF_Font* Get(int px);
    bool Available();

  private:
    std::map<int, TTF_Font*> fonts_;
    std::string file_;
    std::string bytes_;  // the file's, read once: each size opens from them (a growing label opens many)
    bool looked_ = false;
};

// The pixel size a text item is drawn at: its own size, or with autoSize the largest that fits its
// box (0 without a font).
int FittedTextPx(Fonts& fonts, const DrawItem& d);

class Painter {
  public:
    // A persistent target keeps its pixels from one frame to the next (a software surface), so
    // only what changed is drawn again.
    // Exact pictures (made at the drawn size, tint baked in) are the normal case; without them
    // every picture is drawn from the size ladder, scaled and tinted as it is drawn.
    Painter(SDL_Renderer* r, Fonts& fonts, bool persistent, bool exact = true)
        : renderer_(r), fonts_(fonts), persistent_(persistent), exact_(exact) {}
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    void Draw(const DrawList& list);
    // The next frame is drawn whole.
    void Invalidate() { last_ = DrawList{}; }
    // true: every item is drawn by itself and every pixel of it, also under solid pixels drawn
    // later, as before pieces on the clear were made one picture (tests compare the two).
    void DrawEveryItem(bool every) { leaveOut_ = !every; }
    // The surface the software renderer draws into: translucent pictures copied at their own size
    // are then blended straight into it, four pixels at a time, instead of by SDL's blitter.
    void BlendInto(SDL_Surface* target) { direct_ = exact_ ? target : nullptr; }
    // The target shows this list already (it was the last one drawn).
    bool Shows(const DrawList& list) const { return persistent_ && last_ == list; }
    // Frees the pictures that the screen no longer shows and that have gone unused for kKeepSeconds
    // by `now` (real seconds): a still screen, which draws nothing, lets go of them too.
    void Trim(double now);
    // Bytes of pixels the pictures hold (textures and premultiplied copies).
    std::size_t PictureBytes() const { return bytes_; }
    // Makes pictures the screen is likely to show next (the other sprites of an animator shown at
    // rest, at its size) for up to `seconds`: a still screen has the time. Whether any is left.
    bool Prepare(double seconds);
    // Pictures that the screen does not show are freed once unused for this many frames, or
    // seconds; and the least recently used beyond a budget of this many screens' worth of pixels.
    static constexpr int kKeepFrames = 120;
    static constexpr double kKeepSeconds = 2;
    static constexpr int kBudgetScreens = 4;

  private:
    struct Tex {
        SDL_Texture* texture = nullptr;
        SDL_Surface* premultiplied = nullptr;   // a translucent picture's pixels, for BlendInto
        std::shared_ptr<const PixelRuns> runs;  // and its runs of solid and translucent pixels
        int w = 0, h = 0;
        std::uint64_t used = 0;  // the frame it was last drawn in
        double usedAt = 0;       // and when, in real seconds
        std::size_t bytes = 0;
        std::uint64_t serial = 0;  // which picture this is, never the same for two
    };
    // A picture as it is drawn: a sprite rasterised at its drawn size (or on the size ladder while
    // that size changes), a text block, or a translucent rectangle; with the tint baked in, or white.
    struct Key {
        const Sprite* sprite = nullptr;
        int w = 0, h = 0;
        std::uint32_t tint = 0xffffffff;
        std::string text;
        auto operator<=>(const Key&) const = default;
    };
    // The texture to draw and the colour still to apply to it (white when baked in).
    struct Pick {
        Tex* tex = nullptr;
        SDL_Color mod{255, 255, 255, 255};
        float scale = 1;  // a text's picture made at another size, drawn this much larger
    };
    // How an item is drawn this frame, worked out once before anything is drawn: a picture at its
    // own size blended straight into our surface, a colour filled straight in, or through the
    // renderer (scaled, rotated, fans; everything on a renderer of its own).
    struct Plan {
        enum class How { None, Blend, Scale, Fill, Renderer } how = How::None;
        Pick pick;
        SDL_Rect at{}, src{};  // Blend: src of the picture to at, the same size; Scale: to at; Fill: at
        Uint32 colour = 0;     // Fill: premultiplied
    };
    // An item whose solid pixels may hide others': where, how many, and the hole it makes.
    struct Solid {
        std::size_t item = 0;
        long pixels = 0;
        Hidden hole;
    };
    // Items of at least this many pixels look for a later one to hide them, and pictures with at
    // least this many solid ones hide: below that, looking costs more than the pixels it saves.
    static constexpr long kLeastHidden = 1024;
    // A picture over nothing but the clear, and those drawn over it inside it (a piece on its cell):
    // `members` by item, and whether an item drawn later may still join (none over it stays out).
    struct Stack {
        std::size_t base = 0;
        std::vector<std::size_t> members;
        bool open = true;
    };
    // Stacks of at most this many pixels and members are made one picture.
    static constexpr long kMostStacked = 256 * 256;
    static constexpr std::size_t kMostMembers = 8;

    // Draws one item; the picture it drew from, if any.
    const Tex* DrawItemNow(const DrawItem& d);
    // How the item is to be drawn (its picture picked, nothing drawn yet).
    Plan PlanOf(const DrawItem& d);
    // While planning, a drawing through the renderer is noted instead of done.
    bool Planning() {
        if (plan_) plan_->how = Plan::How::Renderer;
        return plan_ != nullptr;
    }
    void DrawPlanned(const DrawItem& d, const Plan& p, const SDL_Rect* clip, const Hidden& hidden);
    // The area cleared (but under opaque colours over nothing else) and drawn again.
    void DrawArea(const DrawList& list, const std::vector<Plan>& plans, const std::vector<SDL_Rect>& boxes,
                  const SDL_Rect& area, SDL_Color clear);
    // The opaque colours of the frame over nothing but the clear, under which the clear is left
    // out; a translucent one there becomes the opaque colour the two make.
    void FindCovers(const DrawList& list, std::vector<Plan>& plans, const std::vector<SDL_Rect>& boxes,
                    const std::vector<bool>& planned, SDL_Color clear);
    // The stacks of the frame (`stacks_`) drawn as one opaque picture each, made of the clear and
    // their pictures once a stack is drawn the same way in two frames running: its base then draws
    // that picture and its members nothing.
    void FindStacks(std::vector<Plan>& plans, const std::vector<SDL_Rect>& boxes,
                    const std::vector<bool>& planned, const std::vector<SDL_Rect>& areas, SDL_Color clear);
    Tex* MakeStack(const std::vector<Plan>& plans, const Stack& s, SDL_Color clear);
    // For each item drawn straight in, the later solid one that hides most of it (`hidden_`); and
    // the solid rectangles of pictures, under which the clear is left out too (into `covers_`).
    void FindHidden(const std::vector<Plan>& plans, const std::vector<bool>& planned);
    // The pixels an item may touch.
    SDL_Rect Bounds(const DrawItem& d);
    static std::vector<SDL_Rect> Merged(std::vector<SDL_Rect> rects, int w, int h);
    void DrawSprite(const DrawItem& d);
    void DrawRect(const DrawItem& d);
    void DrawText(const DrawItem& d);
    void DrawRadial(const DrawItem& d, const Tex* t, SDL_Color c);
    void Copy(const Pick& p, const SDL_Rect& src, SDL_FRect dst, float angle, SDL_FPoint pivot, bool flip);
    Pick SpritePick(const Sprite& s, float w, float h, SDL_Color tint);
    Pick TextPick(const DrawItem& d, SDL_Color tint);
    // Whether a picture not yet made is to be made now with its tint and exact size, or stood in for
    // by one already made and drawn scaled and tinted: its size or tint is changing.
    // Without a stand-in, a picture asked for in two frames running, or the first time while its
    // source has not been made of late, is made; with one (`standIn`), once asked for kRestFrames
    // frames running.
    bool Settled(const Key& k, const Key& source, bool standIn = false);
    static constexpr std::uint64_t kRestFrames = 6;
    // A texture of the white picture with the tint multiplied in (the surface is used up). Only
    // exact pictures (`direct`: drawn at their own size, untinted) keep a premultiplied copy.
    Tex* Make(const Key& k, SDL_Surface* plain, SDL_Color tint, bool direct);
    // A plain picture of w x h resampled from an exact one of about that size.
    SDL_Surface* Resampled(const Tex& from, int w, int h);
    // A picture at most this many pixels off its stand-in's size in either way is resampled from it.
    static constexpr int kResampledPixels = 2;
    Tex* Find(const Key& k);
    // A picture already made of the sprite with this tint, near enough w x h to stand in for it.
    Tex* Nearby(const Sprite& s, int w, int h, std::uint32_t tint);
    // The pictures of the families of this frame's items drawn at rest, at their size.
    void WantFamilies(const DrawList& list);
    // `keep`: the raster is kept too (a tinted picture), so that the same sprite at that size in
    // another tint (a button dimmed while a move settles) is tinted again, not rasterised again.
    SDL_Surface* SpriteSurface(const Sprite& s, int w, int h, bool keep = false);
    struct Raster;
    void KeepRaster(const Sprite& s, int w, int h, SDL_Surface* surf);
    std::size_t RasterBytes() const;
    SDL_Surface* TextSurface(const DrawItem& d);
    // Frees the pictures past their frames or time, then the least recently used beyond the budget.
    void Evict(double now);
    void Free(Tex& t);
    // The part of `at` on the target and within `clip`.
    bool DirectArea(const SDL_Rect& at, const SDL_Rect& clip, SDL_Rect& to);
    // Copies a premultiplied picture's `src` area to `at` (same size) on the target, blended, within
    // `clip`.
    // Each of them leaves the pixels of `hole` as they are.
    void BlendDirect(const Tex& t, const SDL_Rect& src, const SDL_Rect& at, const SDL_Rect& clip,
                     const Hidden& hidden);
    // The same scaled to `at` of another size, each pixel the source pixel nearest its centre.
    void ScaleDirect(const Tex& t, const SDL_Rect& src, const SDL_Rect& at, const SDL_Rect& clip,
                     const Hidden& hidden);
    // Blends one premultiplied colour over `at` on the target within `clip` (an opaque one replaces).
    void FillDirect(Uint32 premultiplied, const SDL_Rect& at, const SDL_Rect& clip, const Hidden& hidden);

    SDL_Renderer* renderer_;
    SDL_Surface* direct_ = nullptr;
    Fonts& fonts_;
    bool persistent_, exact_;
    bool leaveOut_ = true;
    DrawList last_;                    // what the target shows (persistent targets)
    std::vector<SDL_Rect> lastBoxes_;  // and where each of its items reaches
    std::vector<const Tex*> shown_;    // the picture each item of the last frame was drawn from
    const Tex* picked_ = nullptr;      // the one the item being drawn takes
    Plan* plan_ = nullptr;             // the plan being made: nothing is drawn meanwhile
    const Pick* reuse_ = nullptr;      // the picture planned for the item being drawn
    std::vector<SDL_Rect> covers_;     // this frame's (FindCovers), kept from frame to frame for their memory
    std::vector<SDL_Rect> cuts_, pieces_;
    std::vector<Solid> solids_;   // this frame's (FindHidden), kept for their memory too
    std::vector<Hidden> hidden_;  // by item
    std::vector<Stack> stacks_;
    std::vector<SDL_Rect> loose_;  // what items in no stack reach, while stacks are found
    // Stacks made one picture, by what they are made of (the pictures' serials, where each lies,
    // the clear), and those asked for but not made, by the frame last asked.
    std::map<std::vector<std::int64_t>, Tex> stackPictures_;
    std::map<std::vector<std::int64_t>, std::uint64_t> stackAsked_;
    std::vector<std::int64_t> stackKey_;
    std::uint64_t serials_ = 0;
    std::vector<Uint32> scaled_;  // a row of a picture being scaled
    std::vector<int> columns_;    // and the picture's column for each of its pixels
    // A family drawn at a size, and the pictures wanted of them: kept while their family is on screen
    // at rest (in two frames running), made while the screen is still.
    struct FamilyAt {
        const std::vector<const Sprite*>* family = nullptr;
        int w = 0, h = 0;
        std::uint32_t tint = 0;
        bool operator==(const FamilyAt&) const = default;
    };
    std::vector<FamilyAt> families_, lastFamilies_, stable_;
    std::set<Key> wanted_;
    std::uint64_t frame_ = 0;
    double now_ = 0;          // real seconds at the start of the last frame
    std::size_t bytes_ = 0;   // what the pictures hold
    std::size_t budget_ = 0;  // and may hold: kBudgetScreens of the last frame's size
    std::map<Key, Tex> textures_;
    std::map<Key, std::uint64_t> asked_;  // pictures stood in for, by the frame last asked
    struct Run {
        std::uint64_t first = 0, last = 0;  // asked for in every frame from first to last
    };
    std::map<Key, Run> rest_;
    std::map<Key, std::uint64_t> lastMiss_;  // sources by the frame a picture of one was last made
    // A text's last exact picture (by its words, alignment, wrap and tint) and the size it was
    // made at: while the text grows or shrinks it stands in, scaled, for the sizes near it.
    struct TextAt {
        Key key;
        float px = 0;
    };
    std::map<std::string, TextAt> textSizes_;
    std::unordered_map<std::string, std::string> svgBytes_;
    struct Raster {
        SDL_Surface* plain = nullptr;
        std::uint64_t used = 0;
        double usedAt = 0;
    };
    std::map<std::tuple<const Sprite*, int, int>, Raster> rasters_;
    static constexpr std::size_t kRasterBytes = std::size_t{4} << 20;  // at most, the oldest go first
    void FreeRaster(std::map<std::tuple<const Sprite*, int, int>, Raster>::iterator it);
};

}  // namespace fourteen::sdl
