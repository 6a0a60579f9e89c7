#pragma once
// Internal to the SDL backend: draws a DrawList on one SDL_Renderer, with the textures that renderer
// owns (sprites rasterised at the size they are drawn, text lines laid out and cached).
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/draw_list.h"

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
    bool looked_ = false;
};

class Painter {
public:
    Painter(SDL_Renderer* r, Fonts& fonts) : renderer_(r), fonts_(fonts) {}
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    void Draw(const DrawList& list);
    // Textures not used for this many frames are freed.
    static constexpr int kKeepFrames = 120;

private:
    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t used = 0;
    };
    void DrawSprite(const DrawItem& d);
    void DrawRect(const DrawItem& d);
    void DrawText(const DrawItem& d);
    void DrawRadial(const DrawItem& d, const Tex* t);
    Tex* SpriteTexture(const Sprite& s, float w, float h);
    Tex* TextTexture(const DrawItem& d);
    void Evict();

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::uint64_t frame_ = 0;
    std::map<std::tuple<const Sprite*, int, int>, Tex> sprites_;
    std::unordered_map<std::string, Tex> texts_;
    std::unordered_map<std::string, std::string> svgBytes_;
};

}  // namespace fourteen::sdl
