#pragma once
// The SDL2 backend: a window (or an offscreen surface when headless), SDL_image sprites, SDL_ttf
// text, SDL_mixer audio. This folder is the only code that includes SDL.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/backend.h"

namespace fourteen {

struct SdlOptions {
    int width = 0, height = 0;  // 0: a portrait window that fits the display
    // Where the window's upper left corner goes (none: centred); a place off every display is
    // replaced by the centre.
    std::optional<std::pair<int, int>> position;
    bool headless = false;  // no window: draw into an offscreen surface with the software renderer
    bool audio = true;
    std::string title = "Fourteen";
    // Called once SDL has started (video, events and fonts) and before the window opens: other
    // threads may begin from then on. SDL's start may fork a helper (a D-Bus session launch), and a
    // child forked while another thread holds an allocator lock is stuck in it for good, and the
    // game with it, waiting for the child's answer.
    std::function<void()> started;
};

class SdlBackend : public Backend {
  public:
    // Throws std::runtime_error with a one-line reason when SDL cannot start (no display, say).
    explicit SdlBackend(const SdlOptions& options);
    ~SdlBackend() override;

    bool PollEvents(Input& input) override;
    int Width() const override;
    int Height() const override;
    void Render(const DrawList& list) override;
    bool Screenshot(const DrawList& list, const std::filesystem::path& file, std::string* error) override;
    AudioDevice* Audio() override;
    double RealSeconds() const override;
    void Sleep(double seconds) override;
    void WaitEvents(double seconds) override;
    double RefreshSeconds() const override;
    bool NeedsRedraw() const override;
    void Quiet() override;
    void OpenUrl(const std::string& url) override;
    void Resize(int w, int h) override;
    // The window's place on the desktop and its inner size; false without a window.
    bool Place(int& x, int& y, int& w, int& h) const;
    // Tells the player in a message box over the window why the game cannot go on (nothing
    // without a window: the message then goes to the terminal alone).
    void ShowStop(const std::string& message) const;

    // Draws the list with the software renderer into an offscreen surface only (benchmarks): what
    // changed since the last list, or the whole list.
    void RenderSoftware(const DrawList& list, bool whole = false);
    // false: the software renderer draws every picture from the size ladder, scaled and tinted as
    // drawn, and every frame whole, as it did before its shortcuts (tests compare the two).
    void UseExactPictures(bool exact);
    // true: the software renderer draws every item by itself and every pixel of it, also under
    // solid ones drawn later (tests compare the two).
    void DrawEveryItem(bool every);
    // A bare clear and present of the software surface (the benchmark's baseline).
    void ClearSoftware();
    // The painters' pictures in bytes, and their trim as a still screen does it (`later`: as if that
    // many seconds more had passed).
    std::size_t PictureBytes() const;
    void TrimPictures(double later = 0);

    // The pixel size a text item of a list is drawn at (autoSize fitted to its box).
    int TextPixels(const DrawItem& text);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace fourteen
