#include "engine/sdl/sdl_draw.h"

#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "engine/draw_match.h"
#include "engine/log.h"
#include "engine/sdl/sdl_blend.h"
#include "engine/sdl/sdl_cover.h"

namespace fourteen::sdl {
namespace {

SDL_Color ToSdl(Color c) { return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}; }

// A box on whole pixels by its edges: boxes that share an edge share the pixel boundary, so pieces
// laid side by side leave no seam (rounding the position and the size apart can lose a pixel row).
SDL_Rect Snapped(const SDL_FRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    // A box at y 10.4 with height 10.4 ends at 20.8, so it covers rows 10 to 20 and the next box
    // starts at 21. The height rounded alone would give 10 and leave row 20 empty.
    const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}
// Red goes in the top byte here, unlike the ARGB pixels, so the result serves for cache keys and
// comparisons and not as a pixel value.
std::uint32_t Pack(SDL_Color c) {
    return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a;
}
constexpr SDL_Color kWhite{255, 255, 255, 255};

// Freed pictures of at least this many bytes in all are handed back to the system at once: glibc
// keeps freed heap memory for later otherwise, and a screen's pictures are megabytes.
constexpr std::size_t kTrimBytes = std::size_t{1} << 20;
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Pictures are kept in the screen's pixel format, so that drawing copies pixels without converting.
constexpr Uint32 kScreenFormat = SDL_PIXELFORMAT_ARGB8888;

// Takes over the surface: the caller goes on with the returned one only, since the old one is
// freed when a conversion was needed. Null goes in and comes out, so a failed load can be passed
// straight through.
SDL_Surface* InScreenFormat(SDL_Surface* s) {
    if (!s || s->format->format == kScreenFormat) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, kScreenFormat, 0);
    SDL_FreeSurface(s);
    return c;
}

// The surface stretched once to exactly w x h, where the rasteriser kept the picture's proportions.
SDL_Surface* Resized(SDL_Surface* s, int w, int h) {
    // Ownership works as in InScreenFormat: the input is either returned or freed. The result is
    // null when the new surface cannot be made.
    if (!s || (s->w == w && s->h == h)) return s;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kScreenFormat);
    if (out && SDL_SoftStretchLinear(s, nullptr, out, nullptr) != 0) SDL_BlitScaled(s, nullptr, out, nullptr);
    SDL_FreeSurface(s);
    return out;
}

// Every pixel of a surface in the screen's format, rewritten by `f`.
template <class F>
void EachPixel(SDL_Surface* s, F f) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by the pitch, in bytes, because a row may be longer than its pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] = f(row[x]);
    }
    SDL_UnlockSurface(s);
}

// Colour channels multiplied by their alpha, so that blending is one multiply and one add.
void Premultiply(SDL_Surface* s) {
    EachPixel(s, [](Uint32 p) {
        const Uint32 a = p >> 24;
        // Adding 127 rounds to the nearest: a channel of 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100. A second pass over the same surface would darken it again.
        auto mul = [&](int shift) { return ((((p >> shift) & 255) * a + 127) / 255) << shift; };
        return a << 24 | mul(16) | mul(8) | mul(0);
    });
}

// Premultiplied pixels back to plain ones (as a picture is made from).
void Unpremultiply(SDL_Surface* s) {
    EachPixel(s, [](Uint32 p) {
        const Uint32 a = p >> 24;
        if (a == 0) return Uint32{0};
        auto div = [&](int shift) {
            return std::min<Uint32>(255, (((p >> shift) & 255) * 255 + a / 2) / a) << shift;
        };
        return a << 24 | div(16) | div(8) | div(0);
    });
}

// The tint multiplied into every pixel, as the renderer's colour modulation would do it when drawing.
void Tint(SDL_Surface* s, SDL_Color c) {
    // White multiplies each channel by 255 / 255 and changes nothing, so the walk over the pixels
    // is skipped.
    if (Pack(c) == Pack(kWhite)) return;
    EachPixel(s, [&](Uint32 p) {
        return ((p >> 24) * c.a / 255) << 24 | (((p >> 16) & 255) * c.r / 255) << 16 |
               (((p >> 8) & 255) * c.g / 255) << 8 | (p & 255) * c.b / 255;
    });
}

// Stops at the first pixel whose alpha is below 255, so only pictures that really are opaque are
// read to the end.
bool Opaque(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 255) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// Sprites are rasterised at sizes on a quarter-octave ladder, so a piece that grows or shrinks
// re-uses a handful of textures instead of one per frame.
int Bucket(float px) {
    px = std::max(px, 4.f);
    // For 100 pixels: log2 is 6.64, times 4 is 26.6, rounded up to 27, and 2^6.75 = 107.6 gives
    // 108. Rounding up means the picture is shrunk when drawn, not enlarged.
    float step = std::exp2(std::ceil(std::log2(px) * 4.f) / 4.f);
    return static_cast<int>(std::ceil(step));
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int TextWidth(TTF_Font* f, const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return w;
}

// A word wider than a whole line, cut between characters into pieces that fit (at least one
// character each), so that long unbroken texts stay inside their box.
std::vector<std::string> BreakWord(TTF_Font* f, const std::string& word, int maxWidth) {
    // Starts with one empty piece so that back() is valid from the first character on.
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < word.size();) {
        std::size_t n = 1;
        while (i + n < word.size() && (static_cast<unsigned char>(word[i + n]) & 0xC0) == 0x80) ++n;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so an é of two bytes is taken
        // whole and never split over two lines.
        const std::string ch = word.substr(i, n);
        // The whole piece is measured with the new character, since kerning makes widths not
        // simply add up. The test for an empty piece lets a character wider than the line stand
        // alone.
        if (!pieces.back().empty() && TextWidth(f, pieces.back() + ch) > maxWidth) pieces.emplace_back();
        pieces.back() += ch;
        i += n;
    }
    return pieces;
}

// Splits UTF-8 text into lines no wider than maxWidth (0: no wrapping), at spaces and newlines, and
// inside a word only where the word alone is wider than the line.
std::vector<std::string> WrapLines(TTF_Font* f, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string para;
    while (std::getline(paragraphs, para, '\n')) {
        // Without wrapping a paragraph keeps its spaces as they are; the word loop below drops
        // leading ones and reduces runs of them to one.
        if (maxWidth <= 0) {
            lines.push_back(para);
            continue;
        }
        std::string line, word;
        std::istringstream words(para);
        bool any = false;
        while (words >> word) {
            any = true;
            if (TextWidth(f, word) > maxWidth) {
                if (!line.empty()) lines.push_back(line);
                std::vector<std::string> pieces = BreakWord(f, word, maxWidth);
                // The last piece stays open as the current line, so the next word can still join
                // it; the earlier pieces are full lines.
                line = pieces.back();
                pieces.pop_back();
                lines.insert(lines.end(), pieces.begin(), pieces.end());
                continue;
            }
            std::string candidate = line.empty() ? word : line + " " + word;
            if (TextWidth(f, candidate) > maxWidth && !line.empty()) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        // A blank paragraph becomes an empty line, so an empty row in the text keeps its height.
        lines.push_back(any ? line : std::string());
    }
    // Empty text yields no paragraph at all; callers still get one line and so a height.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// The wrapped lines with the size of the block they form: w is the widest line, h the number of
// lines times the font's line skip.
struct Measured {
    std::vector<std::string> lines;
    int w = 0, h = 0;
};

Measured Measure(TTF_Font* f, const std::string& text, int wrapWidth) {
    Measured m;
    m.lines = WrapLines(f, text, wrapWidth);
    for (auto& l : m.lines) {
        int w = 0, h = 0;
        // An empty line is measured as one space, so a block of empty lines still has a width.
        TTF_SizeUTF8(f, l.empty() ? " " : l.c_str(), &w, &h);
        m.w = std::max(m.w, w);
    }
    m.h = static_cast<int>(m.lines.size()) * TTF_FontLineSkip(f);
    return m;
}

// A text item's lines at the size it is drawn: its own size, or with autoSize the largest from its
// least size up that fits its box.
struct Fitted {
    int px = 0;
    Measured lines;
};

Fitted FitText(Fonts& fonts, const DrawItem& d) {
    const int boxW = static_cast<int>(d.size.x), boxH = static_cast<int>(d.size.y);
    const int wrapW = d.wrap && boxW > 0 ? boxW : 0;
    Fitted out;
    out.px = static_cast<int>(d.fontPx);
    TTF_Font* font = fonts.Get(out.px);
    if (!font) return {};
    out.lines = Measure(font, d.text, wrapW);
    if (d.minFontPx > 0 && boxW > 0) {
        // Best fit: the largest size that fits the box, by bisection.
        int lo = std::max(4, static_cast<int>(d.minFontPx)), hi = out.px;
        auto fits = [&](int size) {
            const Measured m = Measure(fonts.Get(size), d.text, wrapW);
            return m.w <= boxW && m.h <= boxH;
        };
        if (!fits(hi)) {
            int found = lo;
            while (lo < hi - 1) {
                const int mid = (lo + hi) / 2;
                if (fits(mid))
                    lo = found = mid;
                else
                    hi = mid;
            }
            out.px = found;
            out.lines = Measure(fonts.Get(out.px), d.text, wrapW);
        }
    }
    return out;
}

// Both splits rely on the anchors being numbered row by row, three to a row: 5 is right (5 % 3 =
// 2) and middle (5 / 3 = 1).
int HorizontalAlign(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalAlign(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 top, 1 middle, 2 bottom

// Where a text block of tw x th starts from its box's centre: placed inside the box by the alignment
// (it is then rotated about the box centre).
SDL_FPoint TextOffset(const DrawItem& d, float tw, float th) {
    // Without a box size the text's own size stands in, so every alignment centres it. In a box
    // 200 wide, text 80 wide starts at -100, -40 or 20 for left, centre and right.
    const float bx = d.size.x > 0 ? d.size.x : tw, by = d.size.y > 0 ? d.size.y : th;
    const int ha = HorizontalAlign(d.alignment), va = VerticalAlign(d.alignment);
    return {ha == 0   ? -bx / 2
            : ha == 1 ? -tw / 2
                      : bx / 2 - tw,
            va == 0   ? -by / 2
            : va == 1 ? -th / 2
                      : by / 2 - th};
}

}  // namespace

// Closes the fonts itself, so it has to run before SDL_ttf is shut down.
Fonts::~Fonts() {
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

// Looks for the font file on the first call only; later calls reuse the answer, found or not, so
// the error is logged once.
bool Fonts::Available() {
    if (!looked_) {
        looked_ = true;
        if (auto f = Resources::FontFile())
            file_ = f->string();
        else
            Log::Error("no font found: install fonts-dejavu-core or set FOURTEEN_FONT");
    }
    return !file_.empty();
}

TTF_Font* Fonts::Get(int px) {
    px = std::clamp(px, 4, 400);
    if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
    if (!Available()) return nullptr;
    if (bytes_.empty()) bytes_ = ReadBytes(file_);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!f) Log::Error(std::string("cannot open font: ") + TTF_GetError());
    fonts_[px] = f;
    return f;
}

Painter::~Painter() {
    for (auto& [k, t] : textures_) Free(t);
    for (auto& [k, t] : stackPictures_) Free(t);
    for (auto& [k, r] : rasters_) SDL_FreeSurface(r.plain);
}

void Painter::Free(Tex& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.premultiplied) SDL_FreeSurface(t.premultiplied);
    t.texture = nullptr;
    t.premultiplied = nullptr;
    t.runs.reset();
    bytes_ -= t.bytes;
    t.bytes = 0;
}

void Painter::Draw(const DrawList& list) {
    ++frame_;
    now_ = static_cast<double>(SDL_GetTicks64()) / 1000;
    const bool again =
        persistent_ && last_.width == list.width && last_.height == list.height && last_.clear == list.clear;
    const std::size_t n = list.items.size();
    std::vector<SDL_Rect> boxes(n);
    std::vector<Plan> plans(n);
    std::vector<const Tex*> pictures(n);
    std::vector<bool> planned(n);
    std::vector<SDL_Rect> damage;
    auto plan = [&](std::size_t i) {
        plans[i] = PlanOf(list.items[i]);
        pictures[i] = plans[i].pick.tex;
        planned[i] = true;
    };
    // Items the target shows already keep their pictures and boxes (found past items taken out or
    // put in); what an item drew and draws changed, where it is the same no more.
    const std::vector<int> same = again ? SameItems(last_.items, list.items) : std::vector<int>(n, -1);
    std::vector<bool> stays(last_.items.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (same[i] >= 0) {
            const auto j = static_cast<std::size_t>(same[i]);
            pictures[i] = shown_[j], boxes[i] = lastBoxes_[j];
            stays[j] = true;
            continue;
        }
        boxes[i] = Bounds(list.items[i]);
        plan(i);
        if (again) damage.push_back(boxes[i]);
    }
    for (std::size_t j = 0; again && j < last_.items.size(); ++j)
        if (!stays[j]) damage.push_back(lastBoxes_[j]);
    // Only what changed when the target keeps its pixels: each damaged area is cleared and every item
    // that reaches into it drawn again, clipped to it; the pixels outside are those of the last frame.
    const std::vector<SDL_Rect> areas =
        again ? Merged(std::move(damage), list.width, list.height)
              : std::vector<SDL_Rect>{SDL_Rect{0, 0, std::max(list.width, 1), std::max(list.height, 1)}};
    for (const SDL_Rect& area : areas)
        for (std::size_t i = 0; i < n; ++i)
            if (!planned[i] && SDL_HasIntersection(&boxes[i], &area)) plan(i);
    const SDL_Color c = ToSdl(list.clear);
    FindCovers(list, plans, boxes, planned, c);
    FindStacks(plans, boxes, planned, areas, c);
    FindHidden(plans, planned);
    WantFamilies(list);
    if (!again && !direct_) {
        // A renderer of its own (a GPU's): one clear, then every item in order.
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
        for (std::size_t i = 0; i < n; ++i) DrawPlanned(list.items[i], plans[i], nullptr, Hidden{});
    } else {
        for (const SDL_Rect& area : areas) DrawArea(list, plans, boxes, area, c);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (persistent_) {
        last_ = list;
        lastBoxes_ = std::move(boxes);
    }
    shown_ = std::move(pictures);
    budget_ = std::size_t{4} * list.width * list.height * kBudgetScreens;
    if (frame_ % 60 == 0 || bytes_ > budget_) Evict(now_);
}

void Painter::DrawArea(const DrawList& list, const std::vector<Plan>& plans,
                       const std::vector<SDL_Rect>& boxes, const SDL_Rect& area, SDL_Color clear) {
    // The clear where no opaque colour of the frame goes (a bar over nothing but the clear, say).
    // Leaving out the pixels under opaque pictures too was tried: the bookkeeping of their solid
    // parts, and drawing in bands to keep pixels in the cache, cost more than the pixels saved.
    cuts_.clear();
    for (const SDL_Rect& k : covers_)
        if (SDL_HasIntersection(&k, &area)) cuts_.push_back(k);
    pieces_.clear();
    Uncovered(area, cuts_, pieces_);
    const Uint32 opaque = 0xff000000u | Uint32{clear.r} << 16 | Uint32{clear.g} << 8 | clear.b;
    for (const SDL_Rect& piece : pieces_) {
        if (direct_) {
            FillDirect(opaque, piece, piece, Hidden{});
            continue;
        }
        SDL_RenderSetClipRect(renderer_, &piece);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRect(renderer_, &piece);
    }
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (SDL_HasIntersection(&boxes[i], &area)) DrawPlanned(list.items[i], plans[i], &area, hidden_[i]);
}

void Painter::FindCovers(const DrawList& list, std::vector<Plan>& plans, const std::vector<SDL_Rect>& boxes,
                         const std::vector<bool>& planned, SDL_Color clear) {
    covers_.clear();
    if (!direct_) return;
    const Uint32 opaque = 0xff000000u | Uint32{clear.r} << 16 | Uint32{clear.g} << 8 | clear.b;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        if (!planned[i] || plans[i].how != Plan::How::Fill) continue;
        Plan& p = plans[i];
        // Nothing drawn before it reaches it: only the clear lies under it.
        bool bare = true;
        for (std::size_t j = 0; j < i && bare; ++j) bare = !SDL_HasIntersection(&boxes[j], &p.at);
        if (!bare) continue;
        if (p.colour >> 24 != 255) {
            // A translucent colour over the clear alone is one opaque colour: the blend of the
            // two, worked out once.
            Uint32 under = opaque;
            BlendRowSolid(p.colour, &under, 1);
            p.colour = under;
        }
        covers_.push_back(p.at);
    }
}

namespace {
bool Inside(const SDL_Rect& in, const SDL_Rect& r) {
    return in.x >= r.x && in.y >= r.y && in.x + in.w <= r.x + r.w && in.y + in.h <= r.y + r.h;
}
}  // namespace

void Painter::FindStacks(std::vector<Plan>& plans, const std::vector<SDL_Rect>& boxes,
                         const std::vector<bool>& planned, const std::vector<SDL_Rect>& areas,
                         SDL_Color clear) {
    stacks_.clear();
    loose_.clear();
    if (!direct_ || !leaveOut_) return;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        Plan& p = plans[i];
        if (!planned[i] || p.how == Plan::How::None) continue;
        const bool exact = p.how == Plan::How::Blend || p.how == Plan::How::Scale || p.how == Plan::How::Fill;
        const SDL_Rect& reach = exact ? p.at : boxes[i];
        // Over a stack: inside it, drawn straight in at its own size, it joins; else it closes it.
        bool over = false, joined = false;
        for (Stack& s : stacks_) {
            const SDL_Rect& base = plans[s.base].at;
            if (!SDL_HasIntersection(&reach, &base)) continue;
            over = true;
            if (!s.open) continue;
            const bool fits = (p.how == Plan::How::Blend || p.how == Plan::How::Fill) && Inside(p.at, base);
            if (fits && s.members.size() < kMostMembers) {
                s.members.push_back(i);
                joined = true;
            } else {
                s.open = false;
            }
        }
        if (joined) continue;
        const long pixels = static_cast<long>(p.at.w) * p.at.h;
        const bool base =
            !over && p.how == Plan::How::Blend && p.pick.tex->runs && pixels >= kLeastHidden &&
            pixels <= kMostStacked &&
            std::any_of(areas.begin(), areas.end(), [&](const SDL_Rect& a) { return Inside(p.at, a); }) &&
            std::none_of(loose_.begin(), loose_.end(),
                         [&](const SDL_Rect& r) { return SDL_HasIntersection(&r, &p.at); });
        if (base)
            stacks_.push_back({i, {}, true});
        else
            loose_.push_back(reach);
    }
    const Uint32 under = Pack(clear);
    for (const Stack& s : stacks_) {
        // What the stack is made of: every picture by its serial and where it lies in the base.
        Plan& b = plans[s.base];
        stackKey_.assign(
            {static_cast<std::int64_t>(b.pick.tex->serial), b.src.x, b.src.y, b.src.w, b.src.h, under});
        for (std::size_t m : s.members) {
            const Plan& p = plans[m];
            const bool fill = p.how == Plan::How::Fill;
            stackKey_.insert(stackKey_.end(),
                             {fill ? -1 : static_cast<std::int64_t>(p.pick.tex->serial), fill ? p.colour : 0,
                              p.src.x, p.src.y, p.at.x - b.at.x, p.at.y - b.at.y, p.at.w, p.at.h});
        }
        Tex* t = nullptr;
        if (auto it = stackPictures_.find(stackKey_); it != stackPictures_.end()) {
            t = &it->second;
        } else if (auto& asked = stackAsked_[stackKey_]; asked + 1 == frame_) {
            t = MakeStack(plans, s, clear);
        } else {
            asked = frame_;
        }
        if (!t) continue;
        t->used = frame_;
        t->usedAt = now_;
        b.pick.tex = t;
        b.src = {0, 0, t->w, t->h};
        for (std::size_t m : s.members) plans[m].how = Plan::How::None;
    }
}

Painter::Tex* Painter::MakeStack(const std::vector<Plan>& plans, const Stack& s, SDL_Color clear) {
    const Plan& b = plans[s.base];
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, b.at.w, b.at.h, 32, kScreenFormat);
    if (!out) return nullptr;
    // The same blends, in the same order, as drawing them one by one over the clear: the same pixels.
    const auto row = [](SDL_Surface* f, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(f->pixels) + y * f->pitch);
    };
    const Uint32 opaque = 0xff000000u | Uint32{clear.r} << 16 | Uint32{clear.g} << 8 | clear.b;
    const auto draw = [&](const Plan& p) {
        const int x = p.at.x - b.at.x, y0 = p.at.y - b.at.y;
        for (int y = 0; y < p.at.h; ++y) {
            Uint32* to = row(out, y0 + y) + x;
            if (p.how == Plan::How::Fill)
                BlendRowSolid(p.colour, to, p.at.w);
            else
                BlendRow(row(p.pick.tex->premultiplied, p.src.y + y) + p.src.x, to, p.at.w);
        }
    };
    for (int y = 0; y < out->h; ++y) std::fill_n(row(out, y), out->w, opaque);
    draw(b);
    for (std::size_t m : s.members) draw(plans[m]);
    Tex t;
    t.premultiplied = out;
    t.runs =
        std::make_shared<PixelRuns>(static_cast<const Uint32*>(out->pixels), out->pitch / 4, out->w, out->h);
    t.w = out->w, t.h = out->h;
    t.serial = ++serials_;
    t.bytes = std::size_t{4} * t.w * t.h + t.runs->Bytes();
    bytes_ += t.bytes;
    stackAsked_.erase(stackKey_);
    return &(stackPictures_[stackKey_] = std::move(t));
}

void Painter::FindHidden(const std::vector<Plan>& plans, const std::vector<bool>& planned) {
    hidden_.assign(plans.size(), Hidden{});
    solids_.clear();
    if (!direct_ || !leaveOut_) return;
    const auto area = [](const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; };
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!planned[i]) continue;
        const Plan& p = plans[i];
        if (p.how == Plan::How::Fill && p.colour >> 24 == 255 && area(p.at) >= kLeastHidden) {
            solids_.push_back({i, area(p.at), Hidden{nullptr, p.at}});
            // The clear under it is hidden too (an opaque colour over the clear alone is already).
            const auto same = [&](const SDL_Rect& r) { return SDL_RectEquals(&r, &p.at); };
            if (std::none_of(covers_.begin(), covers_.end(), same)) covers_.push_back(p.at);
        } else if (p.how == Plan::How::Blend && p.pick.tex->runs &&
                   p.pick.tex->runs->SolidPixels() >= kLeastHidden) {
            const PixelRuns& runs = *p.pick.tex->runs;
            const Hidden h{&runs, p.at, p.at.x - p.src.x, p.at.y - p.src.y};
            solids_.push_back({i, runs.SolidPixels(), h});
            SDL_Rect core = runs.Core(), in;
            core.x += h.dx, core.y += h.dy;
            if (area(core) >= kLeastHidden && SDL_IntersectRect(&core, &p.at, &in)) covers_.push_back(in);
        }
    }
    // Each item takes the one later solid that hides the most of it, by the share of the solid's
    // pixels over the item (a picture's solid pixels are taken as spread over its box).
    std::size_t first = 0;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const Plan& p = plans[i];
        if (!planned[i] || area(p.at) < kLeastHidden ||
            (p.how != Plan::How::Blend && p.how != Plan::How::Scale && p.how != Plan::How::Fill))
            continue;
        while (first < solids_.size() && solids_[first].item <= i) ++first;
        long most = kLeastHidden / 2;
        for (std::size_t k = first; k < solids_.size(); ++k) {
            const Solid& s = solids_[k];
            const SDL_Rect& b = s.hole.box;
            const int w = std::min(b.x + b.w, p.at.x + p.at.w) - std::max(b.x, p.at.x);
            const int h = std::min(b.y + b.h, p.at.y + p.at.h) - std::max(b.y, p.at.y);
            if (w <= 0 || h <= 0) continue;
            const long hides = s.pixels * w * h / std::max(1L, area(b));
            if (hides > most) {
                most = hides;
                hidden_[i] = s.hole;
            }
        }
    }
}

void Painter::DrawPlanned(const DrawItem& d, const Plan& p, const SDL_Rect* clip, const Hidden& hidden) {
    const SDL_Rect all{0, 0, direct_ ? direct_->w : 0, direct_ ? direct_->h : 0};
    switch (p.how) {
        case Plan::How::None:
            return;
        case Plan::How::Blend:
            return BlendDirect(*p.pick.tex, p.src, p.at, clip ? *clip : all, hidden);
        case Plan::How::Scale:
            return ScaleDirect(*p.pick.tex, p.src, p.at, clip ? *clip : all, hidden);
        case Plan::How::Fill:
            return FillDirect(p.colour, p.at, clip ? *clip : all, hidden);
        case Plan::How::Renderer:
            SDL_RenderSetClipRect(renderer_, clip);
            reuse_ = &p.pick;
            DrawItemNow(d);
            reuse_ = nullptr;
            return;
    }
}

Painter::Plan Painter::PlanOf(const DrawItem& d) {
    Plan p;
    plan_ = &p;
    DrawItemNow(d);
    plan_ = nullptr;
    return p;
}

const Painter::Tex* Painter::DrawItemNow(const DrawItem& d) {
    picked_ = nullptr;
    switch (d.kind) {
        case DrawItem::Kind::Sprite:
            DrawSprite(d);
            break;
        case DrawItem::Kind::Rect:
            DrawRect(d);
            break;
        case DrawItem::Kind::Text:
            DrawText(d);
            break;
    }
    return picked_;
}

SDL_Rect Painter::Bounds(const DrawItem& d) {
    float x0, y0, x1, y1;
    if (d.kind == DrawItem::Kind::Text) {
        // Text may spill out of its box: its own picture says how far.
        const Pick p = TextPick(d, ToSdl(d.color));
        const float tw = p.tex ? static_cast<float>(p.tex->w) * p.scale : 0,
                    th = p.tex ? static_cast<float>(p.tex->h) * p.scale : 0;
        const SDL_FPoint o = TextOffset(d, tw, th);
        x0 = d.center.x + o.x, x1 = x0 + tw, y0 = d.center.y + o.y, y1 = y0 + th;
        if (std::fabs(d.angle) >= 0.01f) {
            const float r = std::hypot(std::max(std::fabs(o.x), std::fabs(o.x + tw)),
                                       std::max(std::fabs(o.y), std::fabs(o.y + th)));
            x0 = d.center.x - r, x1 = d.center.x + r, y0 = d.center.y - r, y1 = d.center.y + r;
        }
    } else {
        float hw = std::fabs(d.size.x) / 2, hh = std::fabs(d.size.y) / 2;
        if (std::fabs(d.angle) >= 0.01f) hw = hh = std::hypot(hw, hh);
        x0 = d.center.x - hw, x1 = d.center.x + hw, y0 = d.center.y - hh, y1 = d.center.y + hh;
    }
    // A pixel of slack for rounding and for the edge pixels a scaled picture touches.
    const int l = static_cast<int>(std::floor(x0)) - 2, t = static_cast<int>(std::floor(y0)) - 2;
    return {l, t, static_cast<int>(std::ceil(x1)) + 2 - l, static_cast<int>(std::ceil(y1)) + 2 - t};
}

// Returns areas inside the screen that do not overlap one another; rectangles that are empty or
// wholly off the screen are dropped.
std::vector<SDL_Rect> Painter::Merged(std::vector<SDL_Rect> rects, int w, int h) {
    const SDL_Rect screen{0, 0, w, h};
    std::vector<SDL_Rect> out;
    for (SDL_Rect r : rects) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&r, &screen, &in)) continue;
        // Overlapping areas become one, so no pixel is drawn twice.
        for (bool grew = true; grew;) {
            // The union may reach areas the rectangle did not touch before, so the search starts
            // again after each merge. The break is needed as well because erase invalidates the
            // iterator.
            grew = false;
            for (auto it = out.begin(); it != out.end(); ++it)
                if (SDL_HasIntersection(&*it, &in)) {
                    SDL_UnionRect(&*it, &in, &in);
                    out.erase(it);
                    grew = true;
                    break;
                }
        }
        out.push_back(in);
    }
    return out;
}

bool Painter::Settled(const Key& k, const Key& source, bool standIn) {
    if (!exact_) return false;
    if (standIn) {
        // Asked for in every one of the last kRestFrames frames: a size that passes is not worth it.
        Run& run = rest_[k];
        if (run.last + 1 < frame_) run.first = frame_;
        run.last = frame_;
        if (frame_ - run.first + 1 < kRestFrames) return false;
        rest_.erase(k);
        lastMiss_[source] = frame_;
        return true;
    }
    const auto asked = asked_.find(k);
    const auto miss = lastMiss_.find(source);
    const bool again = asked != asked_.end() && asked->second + 1 >= frame_;
    const bool quiet = miss == lastMiss_.end() || miss->second + 2 < frame_;
    if (again || quiet) {
        lastMiss_[source] = frame_;
        return true;
    }
    asked_[k] = frame_;
    return false;
}

Painter::Tex* Painter::Make(const Key& k, SDL_Surface* plain, SDL_Color tint, bool direct) {
    Tex t;
    t.used = frame_;
    t.usedAt = now_;
    t.serial = ++serials_;
    if (plain) {
        Tint(plain, tint);
        t.texture = SDL_CreateTextureFromSurface(renderer_, plain);
        t.w = plain->w;
        t.h = plain->h;
        // A picture without a transparent pixel is copied, not blended.
        const bool opaque = Opaque(plain);
        if (t.texture) SDL_SetTextureBlendMode(t.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        t.bytes = std::size_t{4} * t.w * t.h;
        if (direct && direct_ && !opaque && t.texture) {
            Premultiply(plain);
            t.premultiplied = plain;
            t.runs = std::make_shared<PixelRuns>(static_cast<const Uint32*>(plain->pixels), plain->pitch / 4,
                                                 plain->w, plain->h);
            t.bytes = 2 * t.bytes + t.runs->Bytes();
        } else {
            SDL_FreeSurface(plain);
        }
    }
    Tex& kept = textures_[k] = std::move(t);
    bytes_ += t.bytes;
    return kept.texture ? &kept : nullptr;
}

SDL_Surface* Painter::Resampled(const Tex& from, int w, int h) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kScreenFormat);
    if (!out) return nullptr;
    // Premultiplied pixels are the ones to interpolate: a clear pixel's colour then counts for nothing.
    if (SDL_SoftStretchLinear(from.premultiplied, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    Unpremultiply(out);
    return out;
}

Painter::Tex* Painter::Find(const Key& k) {
    const auto it = textures_.find(k);
    if (it == textures_.end()) return nullptr;
    it->second.used = frame_;
    it->second.usedAt = now_;
    return &it->second;
}

bool Painter::DirectArea(const SDL_Rect& at, const SDL_Rect& clip, SDL_Rect& to) {
    SDL_RenderFlush(renderer_);  // whatever the renderer still holds goes first
    const SDL_Rect area{0, 0, direct_->w, direct_->h};
    SDL_Rect within;
    return SDL_IntersectRect(&clip, &area, &within) && SDL_IntersectRect(&at, &within, &to);
}

namespace {
// The parts of the row from x0 up to x1 outside the hidden stretch, each given to f.
template <class F>
void Visible(int x0, int x1, std::pair<int, int> hidden, F f) {
    const auto [from, to] = hidden;
    if (from >= to || to <= x0 || from >= x1) return f(x0, x1);
    if (x0 < from) f(x0, from);
    if (to < x1) f(to, x1);
}
}  // namespace

void Painter::FillDirect(Uint32 premultiplied, const SDL_Rect& at, const SDL_Rect& clip,
                         const Hidden& hidden) {
    SDL_Rect to;
    if (!DirectArea(at, clip, to)) return;
    SDL_LockSurface(direct_);
    for (int y = to.y; y < to.y + to.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(direct_->pixels) + y * direct_->pitch);
        Visible(to.x, to.x + to.w, hidden.On(y), [&](int a, int b) {
            if (premultiplied >> 24 == 255)
                std::fill_n(row + a, b - a, premultiplied);  // an opaque colour replaces what is there
            else
                BlendRowSolid(premultiplied, row + a, b - a);
        });
    }
    SDL_UnlockSurface(direct_);
}

void Painter::BlendDirect(const Tex& t, const SDL_Rect& src, const SDL_Rect& at, const SDL_Rect& clip,
                          const Hidden& hidden) {
    SDL_Rect to;
    if (!DirectArea(at, clip, to)) return;
    const SDL_Surface& picture = *t.premultiplied;
    SDL_LockSurface(direct_);
    auto* first =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(direct_->pixels) + to.y * direct_->pitch) + to.x;
    t.runs->DrawArea(static_cast<const Uint32*>(picture.pixels), picture.pitch / 4, src.x + (to.x - at.x),
                     src.y + (to.y - at.y), to.w, to.h, first, direct_->pitch / 4, to.x, to.y, hidden);
    SDL_UnlockSurface(direct_);
}

void Painter::ScaleDirect(const Tex& t, const SDL_Rect& src, const SDL_Rect& at, const SDL_Rect& clip,
                          const Hidden& hidden) {
    SDL_Rect to;
    if (!DirectArea(at, clip, to)) return;
    const SDL_Surface& picture = *t.premultiplied;
    scaled_.resize(static_cast<std::size_t>(to.w));
    columns_.resize(static_cast<std::size_t>(to.w));
    auto nearest = [](int i, int from, int n, int of) {  // the source index whose centre is nearest
        return from + static_cast<int>((2 * static_cast<long>(i) + 1) * n / (2 * static_cast<long>(of)));
    };
    // Each column's source column worked out once, not once a pixel.
    for (int x = 0; x < to.w; ++x) columns_[x] = nearest(to.x + x - at.x, src.x, src.w, at.w);
    SDL_LockSurface(direct_);
    for (int y = to.y; y < to.y + to.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) +
                                            nearest(y - at.y, src.y, src.h, at.h) * picture.pitch);
        for (int x = 0; x < to.w; ++x) scaled_[x] = row[columns_[x]];
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(direct_->pixels) + y * direct_->pitch);
        Visible(to.x, to.x + to.w, hidden.On(y),
                [&](int a, int b) { BlendRow(scaled_.data() + (a - to.x), out + a, b - a); });
    }
    SDL_UnlockSurface(direct_);
}

Painter::Tex* Painter::Nearby(const Sprite& s, int w, int h, std::uint32_t tint) {
    // The smallest at least as large, or else the largest not much smaller (a piece that pops up a
    // little past its size at rest is drawn from that one, scaled up).
    Tex *larger = nullptr, *smaller = nullptr;
    for (auto it = textures_.lower_bound(Key{&s, 0, 0, 0}); it != textures_.end() && it->first.sprite == &s;
         ++it) {
        const Key& k = it->first;
        if (k.tint != tint || !k.text.empty() || !it->second.texture) continue;
        if (k.w >= w && k.h >= h) {
            if (!larger || k.w * k.h < larger->w * larger->h) larger = &it->second;
        } else if (4 * k.w >= 3 * w && 4 * k.h >= 3 * h) {
            if (!smaller || k.w * k.h > smaller->w * smaller->h) smaller = &it->second;
        }
    }
    Tex* best = larger ? larger : smaller;
    if (best) {
        best->used = frame_;
        best->usedAt = now_;
    }
    return best;
}

void Painter::WantFamilies(const DrawList& list) {
    families_.clear();
    for (const DrawItem& d : list.items) {
        if (!d.family || !d.sprite || !d.sprite->svg || d.fillAmount < 1) continue;
        const FamilyAt f{d.family, std::max(1, static_cast<int>(std::lround(std::fabs(d.size.x)))),
                         std::max(1, static_cast<int>(std::lround(std::fabs(d.size.y)))),
                         Pack(ToSdl(d.color))};
        if (std::find(families_.begin(), families_.end(), f) == families_.end()) families_.push_back(f);
    }
    // A family counts once it is drawn at one size in two frames running: a piece growing passes
    // through sizes that need no family.
    std::vector<FamilyAt> stable;
    for (const FamilyAt& f : families_)
        if (std::find(lastFamilies_.begin(), lastFamilies_.end(), f) != lastFamilies_.end())
            stable.push_back(f);
    std::swap(families_, lastFamilies_);
    if (stable == stable_) return;
    stable_ = std::move(stable);
    wanted_.clear();
    for (const FamilyAt& f : stable_)
        for (const Sprite* s : *f.family)
            if (s->svg) wanted_.insert(Key{s, f.w, f.h, f.tint});
}

bool Painter::Prepare(double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
    for (const Key& k : wanted_) {
        if (textures_.count(k)) continue;
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) / tick >= seconds) return true;
        const SDL_Color tint{static_cast<Uint8>(k.tint >> 24), static_cast<Uint8>(k.tint >> 16),
                             static_cast<Uint8>(k.tint >> 8), static_cast<Uint8>(k.tint)};
        Make(k, SpriteSurface(*k.sprite, k.w, k.h, k.tint != Pack(kWhite)), tint, true);
    }
    return false;
}

SDL_Surface* Painter::SpriteSurface(const Sprite& s, int w, int h, bool keep) {
    const auto kept = rasters_.find({&s, w, h});
    if (kept != rasters_.end()) {
        kept->second.used = frame_;
        kept->second.usedAt = now_;
        return SDL_DuplicateSurface(kept->second.plain);
    }
    SDL_Surface* surf = nullptr;
    if (s.svg) {
        auto& bytes = svgBytes_[s.file.string()];
        if (bytes.empty()) bytes = ReadBytes(s.file);
        // An empty file gives no stream at all (SDL refuses a size of 0): nothing to draw then.
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
            surf = Resized(InScreenFormat(IMG_LoadSizedSVG_RW(rw, w, h)), w, h);
            SDL_RWclose(rw);
        }
    } else {
        surf = InScreenFormat(IMG_Load(s.file.string().c_str()));
    }
    if (!surf) Log::Warning("cannot draw sprite '" + s.name + "': " + IMG_GetError());
    if (surf && keep && s.svg) KeepRaster(s, w, h, surf);
    return surf;
}

void Painter::KeepRaster(const Sprite& s, int w, int h, SDL_Surface* surf) {
    SDL_Surface* copy = SDL_DuplicateSurface(surf);
    if (!copy) return;
    rasters_[{&s, w, h}] = Raster{copy, frame_, now_};
    bytes_ += std::size_t{4} * w * h;
    while (RasterBytes() > kRasterBytes) {
        auto oldest = std::min_element(rasters_.begin(), rasters_.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        FreeRaster(oldest);
    }
}

std::size_t Painter::RasterBytes() const {
    std::size_t all = 0;
    for (const auto& [k, r] : rasters_) all += std::size_t{4} * r.plain->w * r.plain->h;
    return all;
}

void Painter::FreeRaster(std::map<std::tuple<const Sprite*, int, int>, Raster>::iterator it) {
    bytes_ -= std::size_t{4} * it->second.plain->w * it->second.plain->h;
    SDL_FreeSurface(it->second.plain);
    rasters_.erase(it);
}

Painter::Pick Painter::SpritePick(const Sprite& s, float w, float h, SDL_Color tint) {
    if (reuse_) return *reuse_;
    // Exactly the drawn size, so that drawing copies without scaling; the tint baked in.
    const Key exact{&s, s.svg ? std::max(1, static_cast<int>(std::lround(w))) : 0,
                    s.svg ? std::max(1, static_cast<int>(std::lround(h))) : 0, Pack(tint)};
    if (Tex* t = Find(exact)) return {t->texture ? t : nullptr, kWhite};
    // While its size or tint changes it is drawn from a picture of it with that tint already made,
    // scaled down (a piece growing into its place, say, from its picture at rest), until it keeps a
    // size; without one, from a white picture on the size ladder, scaled and tinted as drawn.
    Tex* near = s.svg ? Nearby(s, exact.w, exact.h, exact.tint) : nullptr;
    // Its raster kept (a button whose tint changed): tinted now, in one frame for all of them,
    // rather than drawn from the ladder by the renderer meanwhile.
    if (s.svg && rasters_.count({&s, exact.w, exact.h}))
        return {Make(exact, SpriteSurface(s, exact.w, exact.h, true), tint, true), kWhite};
    if (Settled(exact, Key{&s}, near != nullptr)) {
        // A pixel or two off the stand-in (a piece in a row whose cells round a pixel smaller): the
        // stand-in resampled, its tint already in, rather than the sprite rasterised again.
        const bool close = near && near->premultiplied && std::abs(near->w - exact.w) <= kResampledPixels &&
                           std::abs(near->h - exact.h) <= kResampledPixels;
        if (SDL_Surface* plain = close ? Resampled(*near, exact.w, exact.h) : nullptr)
            return {Make(exact, plain, kWhite, true), kWhite};
        return {Make(exact, SpriteSurface(s, exact.w, exact.h, exact.tint != Pack(kWhite)), tint, true),
                kWhite};
    }
    if (near) return {near, kWhite};
    const Key ladder{&s, s.svg ? Bucket(w) : 0, s.svg ? Bucket(h) : 0};
    Tex* t = Find(ladder);
    if (!t) t = Make(ladder, SpriteSurface(s, ladder.w, ladder.h), kWhite, false);
    return {t && t->texture ? t : nullptr, tint};
}

void Painter::Copy(const Pick& p, const SDL_Rect& src, SDL_FRect dst, float angle, SDL_FPoint pivot,
                   bool flip) {
    if (!plan_) {
        SDL_SetTextureColorMod(p.tex->texture, p.mod.r, p.mod.g, p.mod.b);
        SDL_SetTextureAlphaMod(p.tex->texture, p.mod.a);
    }
    if (std::fabs(angle) < 0.01f && !flip) {
        // On whole pixels: a picture of the drawn size is copied as it is, never resampled; a
        // stand-in a pixel off is scaled, so it still fills its box and leaves no seam beside it.
        const SDL_Rect at = Snapped(dst);
        if (at.w == src.w && at.h == src.h) {
            const SDL_Rect same{at.x, at.y, src.w, src.h};
            if (direct_ && p.tex->premultiplied && Pack(p.mod) == Pack(kWhite)) {
                if (plan_) {
                    plan_->how = Plan::How::Blend;
                    plan_->src = src;
                    plan_->at = same;
                    return;
                }
                return BlendDirect(*p.tex, src, same, SDL_Rect{0, 0, direct_->w, direct_->h}, Hidden{});
            }
            if (Planning()) return;
            SDL_RenderCopy(renderer_, p.tex->texture, &src, &same);
        } else if (direct_ && p.tex->premultiplied && Pack(p.mod) == Pack(kWhite) && at.w > 0 && at.h > 0) {
            if (plan_) {
                plan_->how = Plan::How::Scale;
                plan_->src = src;
                plan_->at = at;
                return;
            }
            ScaleDirect(*p.tex, src, at, SDL_Rect{0, 0, direct_->w, direct_->h}, Hidden{});
        } else {
            if (Planning()) return;
            SDL_RenderCopy(renderer_, p.tex->texture, &src, &at);
        }
        return;
    }
    if (Planning()) return;
    SDL_RenderCopyExF(renderer_, p.tex->texture, &src, &dst, -angle, &pivot,
                      flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Painter::DrawSprite(const DrawItem& d) {
    if (!d.sprite) return DrawRect(d);
    const SDL_Color c = ToSdl(d.color);
    const bool radial = d.fillAmount < 1 && d.fillMethod == Image::FillMethod::Radial360;
    SDL_FRect dst{d.center.x - d.size.x / 2, d.center.y - d.size.y / 2, d.size.x, d.size.y};
    // A whole upright picture is made at the size of its box on whole pixels, which may be a pixel
    // more or less than its size rounded: so it fills that box, as a box beside it does, and the
    // corner of a panel's frame meets its edges without a seam.
    Vec2 size{std::fabs(d.size.x), std::fabs(d.size.y)};
    if (std::fabs(d.angle) < 0.01f && !d.flipX && d.fillAmount >= 1) {
        const SDL_Rect at = Snapped(dst);
        size = {static_cast<float>(std::max(1, at.w)), static_cast<float>(std::max(1, at.h))};
    }
    // A fan takes its colour from its vertices: its picture stays white.
    const Pick p = SpritePick(*d.sprite, size.x, size.y, radial ? kWhite : c);
    if (!p.tex) return;
    picked_ = p.tex;
    if (plan_) plan_->pick = p;
    if (radial) return DrawRadial(d, p.tex, c);
    const Tex* t = p.tex;
    SDL_Rect src{0, 0, t->w, t->h};
    SDL_FPoint pivot{d.size.x / 2, d.size.y / 2};
    if (d.fillAmount < 1) {
        float f = d.fillAmount;
        if (d.fillMethod == Image::FillMethod::Horizontal) {
            src.w = static_cast<int>(std::lround(t->w * f));
            if (d.fillOrigin == 1)
                src.x = t->w - src.w, dst.x += dst.w * (1 - f), pivot.x -= d.size.x * (1 - f);
            dst.w *= f;
        } else {
            src.h = static_cast<int>(std::lround(t->h * f));
            if (d.fillOrigin == 0)
                src.y = t->h - src.h, dst.y += dst.h * (1 - f), pivot.y -= d.size.y * (1 - f);
            dst.h *= f;
        }
        if (src.w <= 0 || src.h <= 0) return;
    }
    Copy(p, src, dst, d.angle, pivot, d.flipX);
}

void Painter::DrawRadial(const DrawItem& d, const Tex* t, SDL_Color c) {
    if (Planning()) return;
    // A fan from the centre, clockwise from the top, over the filled fraction of the turn.
    const int segments = 48;
    int n = std::max(1, static_cast<int>(std::ceil(segments * d.fillAmount)));
    std::vector<SDL_Vertex> v;
    float rad = -d.angle * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    auto vertex = [&](float u, float w) {  // u, w in [-1, 1], box space
        float x = u * d.size.x / 2, y = w * d.size.y / 2;
        SDL_Vertex out;
        out.position = {d.center.x + x * cs - y * sn, d.center.y + x * sn + y * cs};
        out.color = c;
        out.tex_coord = {(u + 1) / 2, (w + 1) / 2};
        return out;
    };
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * 3.14159265f * d.fillAmount * i / n, a1 = 2 * 3.14159265f * d.fillAmount * (i + 1) / n;
        // Points on the square's edge along each ray, so the whole box is covered at fill 1.
        auto edge = [&](float a) {
            float x = std::sin(a), y = -std::cos(a);
            float k = 1 / std::max(std::fabs(x), std::fabs(y));
            return vertex(x * k, y * k);
        };
        v.push_back(vertex(0, 0));
        v.push_back(edge(a0));
        v.push_back(edge(a1));
    }
    if (t) {
        SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t->texture, c.a);
    }
    SDL_RenderGeometry(renderer_, t ? t->texture : nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void Painter::DrawRect(const DrawItem& d) {
    SDL_Color c = ToSdl(d.color);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (d.fillAmount < 1 && d.fillMethod == Image::FillMethod::Radial360) return DrawRadial(d, nullptr, c);
    DrawItem r = d;
    if (d.fillAmount < 1) {
        float f = d.fillAmount;
        bool horizontal = d.fillMethod == Image::FillMethod::Horizontal;
        float cut = (horizontal ? d.size.x : d.size.y) * (1 - f) / 2;
        float sign = horizontal ? (d.fillOrigin == 1 ? 1.f : -1.f) : (d.fillOrigin == 1 ? -1.f : 1.f);
        float rad = -d.angle * 3.14159265f / 180.f;
        Vec2 axis = horizontal ? Vec2{std::cos(rad), std::sin(rad)} : Vec2{-std::sin(rad), std::cos(rad)};
        r.center = d.center + axis * (cut * sign);
        (horizontal ? r.size.x : r.size.y) *= f;
    }
    if (std::fabs(r.angle) < 0.01f) {
        SDL_FRect rect{r.center.x - r.size.x / 2, r.center.y - r.size.y / 2, r.size.x, r.size.y};
        if (rect.w <= 0 || rect.h <= 0) return;
        SDL_Rect box = Snapped(rect);
        box.w = std::max(box.w, 1), box.h = std::max(box.h, 1);  // a hairline stays visible
        if (direct_) {
            // On our own surface: its one colour blended (or, opaque, filled) straight in, row by row.
            const Uint32 a = c.a;
            auto mul = [&](Uint32 v) { return (v * a + 127) / 255; };
            const Uint32 colour = a << 24 | mul(c.r) << 16 | mul(c.g) << 8 | mul(c.b);
            if (plan_) {
                plan_->how = Plan::How::Fill;
                plan_->colour = colour;
                plan_->at = box;
                return;
            }
            return FillDirect(colour, box, SDL_Rect{0, 0, direct_->w, direct_->h}, Hidden{});
        }
        if (Planning()) return;
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &box);
        return;
    }
    float rad = -r.angle * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    SDL_Vertex v[4];
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0] * r.size.x / 2, y = corners[i][1] * r.size.y / 2;
        v[i].position = {r.center.x + x * cs - y * sn, r.center.y + x * sn + y * cs};
        v[i].color = c;
        v[i].tex_coord = {0, 0};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (Planning()) return;
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

Painter::Pick Painter::TextPick(const DrawItem& d, SDL_Color tint) {
    if (reuse_) return *reuse_;
    const int boxW = static_cast<int>(d.size.x), boxH = static_cast<int>(d.size.y);
    Key plain{nullptr, 0, 0, Pack(kWhite),
              std::to_string(static_cast<int>(d.fontPx)) + "/" +
                  std::to_string(static_cast<int>(d.minFontPx)) + "/" + std::to_string(boxW) + "x" +
                  std::to_string(boxH) + "/" + std::to_string(static_cast<int>(d.alignment)) +
                  (d.wrap ? "w" : "n") + "/" + d.text};
    Key baked = plain;
    baked.tint = Pack(tint);
    if (Tex* t = Find(baked)) return {t->texture ? t : nullptr, kWhite};
    // While its size changes (a label popping in) it is drawn scaled from its picture at a size
    // near this one, until it keeps a size: no text is laid out and rasterised at every size it
    // passes through.
    const std::string words = std::to_string(static_cast<int>(d.alignment)) + (d.wrap ? "w" : "n") + "/" +
                              std::to_string(baked.tint) + "/" + d.text;
    Pick near;
    if (const auto it = textSizes_.find(words); it != textSizes_.end() && it->second.px > 0) {
        Tex* t = Find(it->second.key);
        const float scale = d.fontPx / it->second.px;
        if (t && t->premultiplied && scale >= 0.75f && scale <= 4.f / 3) near = {t, kWhite, scale};
    }
    if (Settled(baked, plain, near.tex != nullptr)) {
        Tex* t = Make(baked, TextSurface(d), tint, true);
        textSizes_[words] = {baked, d.fontPx};
        return {t, kWhite};
    }
    if (near.tex) return near;
    Tex* t = Find(plain);
    if (!t) t = Make(plain, TextSurface(d), kWhite, false);
    return {t && t->texture ? t : nullptr, tint};
}

int FittedTextPx(Fonts& fonts, const DrawItem& d) { return FitText(fonts, d).px; }

SDL_Surface* Painter::TextSurface(const DrawItem& d) {
    const Fitted fit = FitText(fonts_, d);
    TTF_Font* font = fit.px > 0 ? fonts_.Get(fit.px) : nullptr;
    if (!font) return nullptr;
    const Measured& m = fit.lines;
    int w = std::max(1, m.w), h = std::max(1, m.h);
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 255, 255, 255, 0));
    SDL_SetSurfaceBlendMode(all, SDL_BLENDMODE_NONE);
    int skip = TTF_FontLineSkip(font);
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        if (m.lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, m.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) continue;
        int x = HorizontalAlign(d.alignment) == 0   ? 0
                : HorizontalAlign(d.alignment) == 1 ? (w - line->w) / 2
                                                    : w - line->w;
        SDL_Rect dst{x, static_cast<int>(i) * skip, line->w, line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, all, &dst);
        SDL_FreeSurface(line);
    }
    return all;
}

void Painter::DrawText(const DrawItem& d) {
    const Pick p = TextPick(d, ToSdl(d.color));
    if (!p.tex) return;
    const Tex* t = picked_ = p.tex;
    if (plan_) plan_->pick = p;
    const float tw = static_cast<float>(t->w) * p.scale, th = static_cast<float>(t->h) * p.scale;
    const SDL_FPoint o = TextOffset(d, tw, th);
    SDL_FRect dst{d.center.x + o.x, d.center.y + o.y, tw, th};
    Copy(p, SDL_Rect{0, 0, t->w, t->h}, dst, d.angle, SDL_FPoint{-o.x, -o.y}, false);
}

void Painter::Trim(double now) { Evict(now); }

void Painter::Evict(double now) {
    const std::size_t before = bytes_;
    // What the screen shows stays (a part of it drawn again needs its pictures), within the budget.
    const std::unordered_set<const Tex*> shown(shown_.begin(), shown_.end());
    const auto stale = [&](const Tex& t) {
        return !shown.count(&t) && (frame_ - t.used > kKeepFrames || now - t.usedAt >= kKeepSeconds);
    };
    for (auto it = textures_.begin(); it != textures_.end();)
        if (stale(it->second) && !wanted_.count(it->first)) {
            Free(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    for (auto it = stackPictures_.begin(); it != stackPictures_.end();)
        if (it->second.used != frame_ && stale(it->second)) {
            Free(it->second);
            it = stackPictures_.erase(it);
        } else {
            ++it;
        }
    std::erase_if(stackAsked_, [&](const auto& e) { return frame_ - e.second > kKeepFrames; });
    std::erase_if(textSizes_, [&](const auto& e) { return !textures_.count(e.second.key); });
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        const auto next = std::next(it);
        if (frame_ - it->second.used > kKeepFrames || now - it->second.usedAt >= kKeepSeconds) FreeRaster(it);
        it = next;
    }
    for (auto* seen : {&asked_, &lastMiss_})
        std::erase_if(*seen, [&](const auto& e) { return frame_ - e.second > kKeepFrames; });
    std::erase_if(rest_, [&](const auto& e) { return frame_ - e.second.last > kKeepFrames; });
    // Over the budget: the least recently used go first, never one that this frame draws.
    if (bytes_ > budget_) {
        std::vector<std::map<Key, Tex>::iterator> old;
        for (auto it = textures_.begin(); it != textures_.end(); ++it)
            if (it->second.used != frame_ && !shown.count(&it->second) && !wanted_.count(it->first))
                old.push_back(it);
        std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.used < b->second.used; });
        for (auto it : old) {
            if (bytes_ <= budget_) break;
            Free(it->second);
            textures_.erase(it);
        }
    }
    // Pictures are large: what they held goes back to the system, not only to the heap.
    if (before - bytes_ >= kTrimBytes) ReturnFreedMemory();
}

}  // namespace fourteen::sdl
