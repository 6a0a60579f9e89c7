#pragma once
// What the engine needs from a platform: a window (or none), events, drawing, audio, time.
// engine/sdl/ holds the real one; HeadlessBackend runs without any of it.
#include <filesystem>
#include <string>

#include "engine/audio.h"
#include "engine/draw_list.h"
#include "engine/input.h"

namespace fourteen {

class Backend {
  public:
    virtual ~Backend() = default;
    // Feeds this frame's events into input; false when the player closed the window.
    virtual bool PollEvents(Input& input) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Render(const DrawList& list) = 0;
    // Draws the list with the software renderer and writes a PNG.
    virtual bool Screenshot(const DrawList& list, const std::filesystem::path& file, std::string* error) = 0;
    virtual AudioDevice* Audio() { return nullptr; }
    // Seconds of real time, for pacing windowed frames.
    virtual double RealSeconds() const = 0;
    virtual void Sleep(double seconds) { (void)seconds; }
    // Sleeps until an event is waiting or the time is up.
    virtual void WaitEvents(double seconds) { Sleep(seconds); }
    // Seconds between the display's refreshes.
    virtual double RefreshSeconds() const { return 1.0 / 60; }
    // Whether the window must be drawn although the frame is the same as the last one drawn (it was
    // exposed, resized or shown again); Render answers it.
    virtual bool NeedsRedraw() const { return false; }
    // A frame that had nothing new to draw: a still screen's chance to let go of what it holds.
    virtual void Quiet() {}
    // Opens a web address in the player's browser.
    virtual void OpenUrl(const std::string& url);
    // Sets the window's (or the offscreen surface's) size, as when a replay resizes the window.
    virtual void Resize(int w, int h) { (void)w, (void)h; }
};

// No window, no drawing, silent: logic tests, tools and benchmarks. Counts what would be drawn.
class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(int w = 1080, int h = 1920) : width_(w), height_(h) {}
    bool PollEvents(Input&) override { return true; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Render(const DrawList& list) override {
        lastItems = list.items.size();
        ++frames;
    }
    bool Screenshot(const DrawList&, const std::filesystem::path&, std::string* error) override {
        if (error) *error = "screenshots need the SDL backend";
        return false;
    }
    double RealSeconds() const override { return 0; }
    void Resize(int w, int h) override {
        width_ = w;
        height_ = h;
    }
    std::size_t lastItems = 0;
    int frames = 0;

  private:
    int width_, height_;
};

}  // namespace fourteen
