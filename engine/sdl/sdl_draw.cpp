#include "engine/sdl/sdl_draw.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/log.h"

namespace fourteen::sdl {
namespace {

SDL_Color ToSdl(Color c) { return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}; }

// Sprites are rasterised at sizes on a quarter-octave ladder, so a piece that grows or shrinks
// re-uses a handful of textures instead of one per frame.
int Bucket(float px) {
    px = std::max(px, 4.f);
    float step = std::exp2(std::ceil(std::log2(px) * 4.f) / 4.f);
    return static_cast<int>(std::ceil(step));
}

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits UTF-8 text into lines no wider than maxWidth (0: no wrapping), at spaces and newlines.
std::vector<std::string> WrapLines(TTF_Font* f, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string para;
    while (std::getline(paragraphs, para, '\n')) {
        if (maxWidth <= 0) {
            lines.push_back(para);
            continue;
        }
        std::string line, word;
        std::istringstream words(para);
        bool any = false;
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            int w = 0, h = 0;
            TTF_SizeUTF8(f, candidate.c_str(), &w, &h);
            if (w > maxWidth && !line.empty()) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            any = true;
        }
        lines.push_back(any ? line : std::string());
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

struct Measured {
    std::vector<std::string> lines;
    int w = 0, h = 0;
};

Measured Measure(TTF_Font* f, const std::string& text, int wrapWidth) {
    Measured m;
    m.lines = WrapLines(f, text, wrapWidth);
    for (auto& l : m.lines) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, l.empty() ? " " : l.c_str(), &w, &h);
        m.w = std::max(m.w, w);
    }
    m.h = static_cast<int>(m.lines.size()) * TTF_FontLineSkip(f);
    return m;
}

int HorizontalAlign(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalAlign(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 top, 1 middle, 2 bottom

}  // namespace

Fonts::~Fonts() {
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

bool Fonts::Available() {
    if (!looked_) {
        looked_ = true;
        if (auto f = Resources::FontFile()) file_ = f->string();
        else Log::Error("no font found: install fonts-dejavu-core or set FOURTEEN_FONT");
    }
    return !file_.empty();
}

TTF_Font* Fonts::Get(int px) {
    px = std::clamp(px, 4, 400);
    if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
    if (!Available()) return nullptr;
    TTF_Font* f = TTF_OpenFont(file_.c_str(), px);
    if (!f) Log::Error(std::string("cannot open font: ") + TTF_GetError());
    fonts_[px] = f;
    return f;
}

Painter::~Painter() {
    for (auto& [k, t] : sprites_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

void Painter::Draw(const DrawList& list) {
    ++frame_;
    SDL_Color c = ToSdl(list.clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    for (const DrawItem& d : list.items) {
        switch (d.kind) {
            case DrawItem::Kind::Sprite: DrawSprite(d); break;
            case DrawItem::Kind::Rect: DrawRect(d); break;
            case DrawItem::Kind::Text: DrawText(d); break;
        }
    }
    if (frame_ % 60 == 0) Evict();
}

Painter::Tex* Painter::SpriteTexture(const Sprite& s, float w, float h) {
    int bw = s.svg ? Bucket(w) : 0, bh = s.svg ? Bucket(h) : 0;
    auto key = std::make_tuple(&s, bw, bh);
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        SDL_Surface* surf = nullptr;
        if (s.svg) {
            auto& bytes = svgBytes_[s.file.string()];
            if (bytes.empty()) bytes = ReadBytes(s.file);
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            surf = IMG_LoadSizedSVG_RW(rw, bw, bh);
            SDL_RWclose(rw);
        } else {
            surf = IMG_Load(s.file.string().c_str());
        }
        Tex t;
        if (surf) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, surf);
            t.w = surf->w;
            t.h = surf->h;
            SDL_FreeSurface(surf);
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        } else {
            Log::Warning("cannot draw sprite '" + s.name + "': " + IMG_GetError());
        }
        it = sprites_.emplace(key, t).first;
    }
    it->second.used = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void Painter::DrawSprite(const DrawItem& d) {
    if (!d.sprite) return DrawRect(d);
    Tex* t = SpriteTexture(*d.sprite, std::fabs(d.size.x), std::fabs(d.size.y));
    if (!t) return;
    SDL_Color c = ToSdl(d.color);
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    if (d.fillAmount < 1 && d.fillMethod == Image::FillMethod::Radial360) return DrawRadial(d, t);
    SDL_FRect dst{d.center.x - d.size.x / 2, d.center.y - d.size.y / 2, d.size.x, d.size.y};
    SDL_Rect src{0, 0, t->w, t->h};
    SDL_FPoint pivot{d.size.x / 2, d.size.y / 2};
    if (d.fillAmount < 1) {
        float f = d.fillAmount;
        if (d.fillMethod == Image::FillMethod::Horizontal) {
            src.w = static_cast<int>(std::lround(t->w * f));
            if (d.fillOrigin == 1) src.x = t->w - src.w, dst.x += dst.w * (1 - f), pivot.x -= d.size.x * (1 - f);
            dst.w *= f;
        } else {
            src.h = static_cast<int>(std::lround(t->h * f));
            if (d.fillOrigin == 0) src.y = t->h - src.h, dst.y += dst.h * (1 - f), pivot.y -= d.size.y * (1 - f);
            dst.h *= f;
        }
        if (src.w <= 0 || src.h <= 0) return;
    }
    SDL_RenderCopyExF(renderer_, t->texture, &src, &dst, -d.angle, &pivot, d.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Painter::DrawRadial(const DrawItem& d, const Tex* t) {
    // A fan from the centre, clockwise from the top, over the filled fraction of the turn.
    const int segments = 48;
    int n = std::max(1, static_cast<int>(std::ceil(segments * d.fillAmount)));
    SDL_Color c = ToSdl(d.color);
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
    SDL_RenderGeometry(renderer_, t ? t->texture : nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void Painter::DrawRect(const DrawItem& d) {
    SDL_Color c = ToSdl(d.color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (d.fillAmount < 1 && d.fillMethod == Image::FillMethod::Radial360) return DrawRadial(d, nullptr);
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
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect rect{r.center.x - r.size.x / 2, r.center.y - r.size.y / 2, r.size.x, r.size.y};
        SDL_RenderFillRectF(renderer_, &rect);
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
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

Painter::Tex* Painter::TextTexture(const DrawItem& d) {
    int boxW = static_cast<int>(d.size.x), boxH = static_cast<int>(d.size.y);
    std::string key = std::to_string(static_cast<int>(d.fontPx)) + "/" + std::to_string(static_cast<int>(d.minFontPx)) +
                      "/" + std::to_string(boxW) + "x" + std::to_string(boxH) + "/" +
                      std::to_string(static_cast<int>(d.alignment)) + (d.wrap ? "w" : "n") + "/" + d.text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    int wrapW = d.wrap && boxW > 0 ? boxW : 0;
    int px = static_cast<int>(d.fontPx);
    TTF_Font* font = fonts_.Get(px);
    if (!font) return nullptr;
    Measured m = Measure(font, d.text, wrapW);
    if (d.minFontPx > 0 && boxW > 0) {
        // Best fit: the largest size that fits the box, by bisection.
        int lo = std::max(4, static_cast<int>(d.minFontPx)), hi = px;
        auto fits = [&](int size, Measured& out) {
            TTF_Font* f = fonts_.Get(size);
            out = Measure(f, d.text, wrapW);
            return out.w <= boxW && out.h <= boxH;
        };
        Measured best;
        if (!fits(hi, best)) {
            fits(lo, best);
            int found = lo;
            while (lo < hi - 1) {
                int mid = (lo + hi) / 2;
                Measured mm;
                if (fits(mid, mm)) lo = found = mid, best = mm;
                else hi = mid;
            }
            px = found;
            font = fonts_.Get(px);
            m = Measure(font, d.text, wrapW);
        }
    }
    int w = std::max(1, m.w), h = std::max(1, m.h);
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 255, 255, 255, 0));
    SDL_SetSurfaceBlendMode(all, SDL_BLENDMODE_NONE);
    int skip = TTF_FontLineSkip(font);
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        if (m.lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, m.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) continue;
        int x = HorizontalAlign(d.alignment) == 0 ? 0 : HorizontalAlign(d.alignment) == 1 ? (w - line->w) / 2 : w - line->w;
        SDL_Rect dst{x, static_cast<int>(i) * skip, line->w, line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, all, &dst);
        SDL_FreeSurface(line);
    }
    Tex t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, all);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    t.w = w;
    t.h = h;
    t.used = frame_;
    SDL_FreeSurface(all);
    return &(texts_[key] = t);
}

void Painter::DrawText(const DrawItem& d) {
    Tex* t = TextTexture(d);
    if (!t) return;
    SDL_Color c = ToSdl(d.color);
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    // Place the text block inside its box by the alignment, then rotate about the box centre.
    float bx = d.size.x > 0 ? d.size.x : t->w, by = d.size.y > 0 ? d.size.y : t->h;
    int ha = HorizontalAlign(d.alignment), va = VerticalAlign(d.alignment);
    float ox = ha == 0 ? -bx / 2 : ha == 1 ? -t->w / 2.f : bx / 2 - t->w;
    float oy = va == 0 ? -by / 2 : va == 1 ? -t->h / 2.f : by / 2 - t->h;
    SDL_FRect dst{d.center.x + ox, d.center.y + oy, static_cast<float>(t->w), static_cast<float>(t->h)};
    SDL_FPoint pivot{-ox, -oy};
    SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, -d.angle, &pivot, SDL_FLIP_NONE);
}

void Painter::Evict() {
    auto sweep = [&](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();)
            if (frame_ - it->second.used > kKeepFrames) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
    };
    sweep(sprites_);
    sweep(texts_);
}

}  // namespace fourteen::sdl
