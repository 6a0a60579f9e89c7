#pragma once
// The engine: one world, one input, one backend, the preference store, the active scene, and the
// frame that ties them together:
//
//   events -> pointer handlers -> FixedUpdate (0.02 s steps) -> Start -> Update -> routines ->
//   LateUpdate -> end-of-frame destroys -> scene load -> store handed to its writer -> layout and drawing
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/transitions.h"
#include "engine/world.h"

namespace fourteen {

class Canvas;

// The frame times the game is built and tested for: a longer frame is cut to the longest, so that
// no behaviour ever sees a step it was not run at (the endurance runs play at the longest).
inline constexpr float kMinFrameTime = 0.001f;
inline constexpr float kMaxFrameTime = 0.1f;

class Engine {
  public:
    explicit Engine(Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& Current();
    static bool HasCurrent();

    World& world() { return world_; }
    Input& input() { return input_; }
    Prefs& prefs() { return prefs_; }
    Backend& backend() { return backend_; }
    // Held while the interface is between two states: device presses and keys are dropped then.
    Transitions& transitions() { return transitions_; }

    // One whole frame of dt seconds. Returns false once the game should stop. A frame that draws
    // the same list as the last one drawn is not drawn again (unless the backend asks for it).
    bool Frame(float dt, bool draw = true);
    // Whether the last frame drew anything.
    bool LastFrameDrew() const { return drew_; }
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    // Scenes: loaded at the end of the current frame (at once if no frame has run yet).
    void LoadScene(int index);
    // A scene file by name (data/scenes/<name>.json); the index stays as it was for named scenes.
    void LoadSceneNamed(const std::string& name);
    int ActiveSceneIndex() const { return sceneIndex_; }
    const std::string& ActiveSceneName() const { return sceneName_; }
    const std::string& LastSceneError() const { return sceneError_; }

    // Layout of every canvas against the window, and the frame's drawing. A frame lays out only
    // when something needs the rectangles: its pointer events, its drawing, a changed window or a
    // new scene; code that reads rectangles in between asks for them with `EnsureLayout`.
    void Layout();
    void EnsureLayout() {
        if (!layoutFresh_) Layout();
    }
    DrawList BuildDrawList();
    bool Screenshot(const std::filesystem::path& file, std::string* error);

    // Coordinates. Script coordinates are those of the main canvas's reference resolution with the
    // origin top left, the reference rectangle centred in the window.
    Vec2 ScriptToScreen(Vec2 p) const;
    Vec2 ScreenToCanvas(const Canvas& c, Vec2 screen) const;
    Vec2 CanvasToScreen(const Canvas& c, Vec2 canvas) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // The centre of an object on screen (UI or world), for taps by name.
    std::optional<Vec2> ScreenCenter(Obj o);
    // The object a pointer at this screen position would hit.
    Obj HitTest(Vec2 screen);

    // Pointer events as a backend would feed them, handled at once (tests and scripts).
    void PointerEvent(RawPointer::Kind kind, Vec2 screen);
    Obj Hovered() const { return hovered_; }
    Obj PressedObject() const { return pressConsumer_; }

    void OpenUrl(const std::string& url);

  private:
    void Dispatch(const RawPointer& p);
    void DoLoadScene(const std::string& file, int index);
    Canvas* MainCanvas() const;
    bool EverFramed() const { return world_.Frame() > 0; }

    Backend& backend_;
    World world_;
    Transitions transitions_;
    Input input_;
    Prefs prefs_;
    bool quit_ = false;
    int pendingScene_ = -1;
    std::string pendingFile_;
    int sceneIndex_ = -1;
    std::string sceneName_;
    std::string sceneError_;
    Obj hovered_, pressHit_, pressConsumer_;
    Engine* previous_ = nullptr;
    DrawList lastDrawn_;
    bool drew_ = false;
    bool sceneUndrawn_ = false;
    bool layoutFresh_ = false;   // no object has moved since the last layout
    Vec2 laidOutSize_{-1, -1};   // the backend's size at the last layout
    bool sceneUnlaid_ = false;   // a scene was loaded after the last layout
    double sceneLoadStart_ = 0;  // real time when the scene's load began
};

// The preference store of the current engine (an in-memory one when no engine runs).
Prefs& PlayerPrefs();

}  // namespace fourteen
