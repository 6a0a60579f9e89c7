#include "engine/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_draw.h"

namespace fourteen {

namespace {
// What a still frame may spend making pictures ahead.
constexpr double kPrepareSeconds = 0.004;

// Whether a good part of the window (its title bar's reach) lies on one of the displays.
bool OnSomeDisplay(int x, int y, int w, int h) {
    const SDL_Rect window{x, y, w, h};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayUsableBounds(d, &bounds) != 0) continue;
        if (SDL_IntersectRect(&window, &bounds, &overlap) && overlap.w >= 100 && overlap.h >= 50 &&
            y >= bounds.y - 8)
            return true;
    }
    return false;
}

}  // namespace

struct SdlBackend::Impl {
    SdlOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // the window's
    SDL_Surface* surface = nullptr;    // offscreen target of the software renderer
    SDL_Renderer* software = nullptr;
    sdl::Fonts fonts;
    std::unique_ptr<sdl::Painter> painter, softwarePainter;
    bool windowSoftware = false;  // the window's renderer is SDL's software one
    sdl::MixerAudio audio;
    bool audioWanted = false;   // a window with sound: `audio` is the device (open or silent)
    bool audioPending = false;  // it opens after the first frame is presented
    bool exact = true;          // the software painter's shortcuts
    bool leaveOut = true;       // and its stacks and leaving out of hidden pixels
    bool redraw = true;         // the window was exposed, resized or shown since it was last drawn
    int width = 0, height = 0;
    double trimmed = 0;  // when a still screen last trimmed the pictures

    // The window and its renderer: the accelerated one with vsync, or SDL's software renderer
    // drawing straight into the window's own pixels.
    void OpenWindow(bool accelerated) {
        if (!accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (options.position &&
            OnSomeDisplay(options.position->first, options.position->second, width, height))
            std::tie(x, y) = *options.position;
        window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, SDL_WINDOW_RESIZABLE);
        if (!window) throw std::runtime_error(std::string("no display (") + SDL_GetError() + ")");
        SDL_SetWindowMinimumSize(window, 270, 360);
        renderer = SDL_CreateRenderer(
            window, -1,
            accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE);
    }

    void MakeSoftware(int w, int h) {
        if (software && surface && surface->w == w && surface->h == h) return;
        softwarePainter.reset();
        if (software) SDL_DestroyRenderer(software);
        if (surface) SDL_FreeSurface(surface);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!software)
            throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
        softwarePainter = std::make_unique<sdl::Painter>(software, fonts, exact, exact);
        softwarePainter->BlendInto(surface);
        softwarePainter->DrawEveryItem(!leaveOut);
    }
};

namespace {
// A portrait window about 85% of the display's height.
void DefaultSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    h = static_cast<int>(usable.h * 0.85);
    w = h * 9 / 16;
}

// Whether the machine has a GPU that a GL driver could draw with (a render node). Without one, GL
// would only load a driver that rasterises on the CPU: dozens of megabytes and threads for nothing.
bool HasGpu() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// A GL renderer whose driver rasterises on the CPU (Mesa's llvmpipe and softpipe, as under Xvfb).
bool RasterisesOnTheCpu(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string_view n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos ||
           n.find("Software Rasterizer") != n.npos || n.find("swrast") != n.npos;
}

std::string KeyName(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    return n.empty() ? "?" : n;
}
}  // namespace

SdlBackend::SdlBackend(const SdlOptions& options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.options = options;
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("no display (") + SDL_GetError() + ")");
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    if (options.started) options.started();
    m.width = options.width;
    m.height = options.height;
    if (options.headless) {
        if (m.width <= 0 || m.height <= 0) m.width = 1080, m.height = 1920;
        m.MakeSoftware(m.width, m.height);
    } else {
        if (m.width <= 0 || m.height <= 0) DefaultSize(m.width, m.height);
        m.OpenWindow(HasGpu());
        if (m.renderer && RasterisesOnTheCpu(m.renderer)) {
            // The CPU would draw either way: our software path draws the same for a fraction of the
            // time and memory (no GL driver, no copy through a texture).
            Log::Message("the window's GL draws on the CPU; drawing with the software renderer instead");
            SDL_DestroyRenderer(m.renderer);
            SDL_DestroyWindow(m.window);
            m.renderer = nullptr;
            m.window = nullptr;
            m.OpenWindow(false);
        }
        if (!m.renderer) {
            if (m.window) SDL_DestroyWindow(m.window);
            m.window = nullptr;
            m.OpenWindow(false);
        }
        if (!m.renderer)
            throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
        SDL_RendererInfo info{};
        const bool software =
            SDL_GetRendererInfo(m.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        m.painter = std::make_unique<sdl::Painter>(m.renderer, m.fonts, software);
        m.windowSoftware = software;
    }
    // The sound device opens on its own thread once the first frame is on screen: looking for one (a sound
    // server, ALSA's devices) can take longer than everything else before that frame. Until then the device
    // plays nothing, as one that did not open.
    m.audioWanted = m.audioPending = options.audio && !options.headless;
}

SdlBackend::~SdlBackend() {
    Impl& m = *impl_;
    m.painter.reset();
    m.softwarePainter.reset();
    if (m.software) SDL_DestroyRenderer(m.software);
    if (m.surface) SDL_FreeSurface(m.surface);
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    if (m.window) SDL_DestroyWindow(m.window);
    impl_.reset();
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

bool SdlBackend::PollEvents(Input& input) {
    Impl& m = *impl_;
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepGoing = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    m.width = e.window.data1, m.height = e.window.data2;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    m.redraw = true;
                break;
            case SDL_MOUSEMOTION:
                input.QueuePointer(RawPointer::Kind::Move,
                                   {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.QueuePointer(RawPointer::Kind::Press,
                                       {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.QueuePointer(RawPointer::Kind::Release,
                                       {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) input.QueueKey(KeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.QueueKeyUp(KeyName(e.key.keysym.sym));
                break;
            case SDL_MOUSEWHEEL: {
                // A wheel step reads as a key pressed and let go: "Wheel Up", "Wheel Down", ...
                const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                const int y = e.wheel.y * flip, x = e.wheel.x * flip;
                const char* name = y > 0   ? "Wheel Up"
                                   : y < 0 ? "Wheel Down"
                                   : x > 0 ? "Wheel Right"
                                   : x < 0 ? "Wheel Left"
                                           : nullptr;
                if (name) {
                    input.QueueKey(name);
                    input.QueueKeyUp(name);
                }
                break;
            }
            default:
                break;  // touches reach us as mouse events, which SDL synthesises
        }
    }
    return keepGoing;
}

int SdlBackend::Width() const { return impl_->width; }
int SdlBackend::Height() const { return impl_->height; }

void SdlBackend::Render(const DrawList& list) {
    Impl& m = *impl_;
    if (m.options.headless) return;  // headless frames draw only for screenshots
    // The software renderer draws into the window's surface, which a resize replaces.
    if (m.windowSoftware) m.painter->BlendInto(SDL_GetWindowSurface(m.window));
    m.painter->Draw(list);
    SDL_RenderPresent(m.renderer);
    m.redraw = false;
    if (std::exchange(m.audioPending, false)) m.audio.OpenInBackground();
}

bool SdlBackend::NeedsRedraw() const { return impl_->redraw; }

void SdlBackend::Quiet() {
    Impl& m = *impl_;
    // The pictures the screen may show next are made meanwhile, a few milliseconds a frame.
    if (m.painter) m.painter->Prepare(kPrepareSeconds);
    // A few times a second is enough for trimming pictures kept for seconds.
    const double now = static_cast<double>(SDL_GetTicks64()) / 1000;
    if (now - m.trimmed < 0.5) return;
    m.trimmed = now;
    TrimPictures();
}

std::size_t SdlBackend::PictureBytes() const {
    const Impl& m = *impl_;
    return (m.painter ? m.painter->PictureBytes() : 0) +
           (m.softwarePainter ? m.softwarePainter->PictureBytes() : 0);
}

void SdlBackend::TrimPictures(double later) {
    Impl& m = *impl_;
    const double now = static_cast<double>(SDL_GetTicks64()) / 1000 + later;
    if (m.painter) m.painter->Trim(now);
    if (m.softwarePainter) m.softwarePainter->Trim(now);
}

int SdlBackend::TextPixels(const DrawItem& text) { return sdl::FittedTextPx(impl_->fonts, text); }

void SdlBackend::RenderSoftware(const DrawList& list, bool whole) {
    Impl& m = *impl_;
    m.MakeSoftware(list.width, list.height);
    // Nothing changed: a still frame, which a window spends making the pictures it may show next.
    if (!whole && m.softwarePainter->Shows(list)) m.softwarePainter->Prepare(kPrepareSeconds);
    if (whole) m.softwarePainter->Invalidate();
    m.softwarePainter->Draw(list);
    SDL_RenderPresent(m.software);
}

void SdlBackend::UseExactPictures(bool exact) {
    Impl& m = *impl_;
    m.exact = exact;
    if (!m.software) return;
    m.softwarePainter = std::make_unique<sdl::Painter>(m.software, m.fonts, exact, exact);
    m.softwarePainter->BlendInto(m.surface);
    m.softwarePainter->DrawEveryItem(!m.leaveOut);
}

void SdlBackend::DrawEveryItem(bool every) {
    Impl& m = *impl_;
    m.leaveOut = !every;
    if (m.softwarePainter) m.softwarePainter->DrawEveryItem(every);
}

void SdlBackend::ClearSoftware() {
    Impl& m = *impl_;
    SDL_SetRenderDrawColor(m.software, 0, 0, 0, 255);
    SDL_RenderClear(m.software);
    SDL_RenderPresent(m.software);
}

bool SdlBackend::Screenshot(const DrawList& list, const std::filesystem::path& file, std::string* error) {
    Impl& m = *impl_;
    try {
        // A frame drawn for the first time shows its pictures as they look while they change; drawn
        // once more, as they look at rest. A frame already on screen is written as it stands.
        const bool fresh = !m.softwarePainter || !m.softwarePainter->Shows(list);
        RenderSoftware(list);
        if (fresh) RenderSoftware(list, true);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    if (IMG_SavePNG(m.surface, file.string().c_str()) != 0) {
        if (error) *error = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

AudioDevice* SdlBackend::Audio() { return impl_->audioWanted ? &impl_->audio : nullptr; }

double SdlBackend::RealSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::Sleep(double seconds) {
    // To the microsecond: SDL_Delay takes whole milliseconds, which would cut a 16.7 ms wait to 16.
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void SdlBackend::ShowStop(const std::string& message) const {
    if (impl_->window)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fourteen", message.c_str(), impl_->window);
}

bool SdlBackend::Place(int& x, int& y, int& w, int& h) const {
    const Impl& m = *impl_;
    if (!m.window) return false;
    SDL_GetWindowPosition(m.window, &x, &y);
    SDL_GetWindowSize(m.window, &w, &h);
    return true;
}

void SdlBackend::Resize(int w, int h) {
    Impl& m = *impl_;
    m.width = w;
    m.height = h;
    if (m.window) SDL_SetWindowSize(m.window, w, h);
}

void SdlBackend::WaitEvents(double seconds) {
    // Leaves the event in the queue for the next PollEvents; the process sleeps in the meantime.
    if (seconds > 0) SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(seconds * 1000)));
}

double SdlBackend::RefreshSeconds() const {
    SDL_DisplayMode mode{};
    const int display = impl_->window ? SDL_GetWindowDisplayIndex(impl_->window) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(0, display), &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

void SdlBackend::OpenUrl(const std::string& url) {
    // SDL hands the address to the desktop's opener without a shell.
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning(std::string("cannot open ") + url + ": " + SDL_GetError());
}

}  // namespace fourteen
