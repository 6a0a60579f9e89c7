#pragma once
// A headless engine stepped frame by frame, a component that writes its hooks into a trace, and a
// private temporary folder: the common ground of the engine layer's tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace fourteen::testing_engine {

inline constexpr float kFrame = 1.f / 60.f;

using Trace = std::vector<std::string>;

// Writes "<name>:<hook>" for every hook the engine calls on it.
class Probe : public Component {
  public:
    Probe(Trace* t, std::string n) : trace(t), name(std::move(n)) {}
    Trace* trace;
    std::string name;
    int fixedSteps = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++fixedSteps;
        Note("FixedUpdate");
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) {
        if (trace) trace->push_back(name + ":" + hook);
    }
};

// A folder of its own for one test, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fourteen-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file under the folder, making the folders on its way.
    void Write(const std::filesystem::path& relative, const std::string& bytes) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

  private:
    std::filesystem::path path_;
};

// Points the resources at a test's own data folder and back at the built-in one afterwards.
class ScopedDataDir {
  public:
    explicit ScopedDataDir(const std::filesystem::path& dir) : old_(Resources::DataDir()) {
        Resources::SetDataDir(dir);
    }
    ~ScopedDataDir() { Resources::SetDataDir(old_); }
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

  private:
    std::filesystem::path old_;
};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        Log::SetQuiet(true);
        Log::ClearRecent();
    }
    ~EngineTest() override { Log::SetQuiet(false); }

    World& world() { return engine.world(); }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Frame(dt, false);
    }
    Obj Make(const std::string& name, Obj parent = {}, bool ui = false) {
        return world().CreateObject(name, parent, ui);
    }
    Probe* AddProbe(Obj o, const std::string& name) { return o->AddComponent<Probe>(&trace, name); }
    // The trace lines of one component, in order.
    Trace Of(const std::string& name) const {
        Trace out;
        for (const auto& line : trace)
            if (line.rfind(name + ":", 0) == 0) out.push_back(line.substr(name.size() + 1));
        return out;
    }
    bool Logged(Log::Level level, const std::string& part) const {
        for (const auto& line : Log::Recent())
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        return false;
    }

    Trace trace;  // declared before the engine: components write to it until the engine is gone
    HeadlessBackend backend{1080, 1920};
    Engine engine{backend};
};

}  // namespace fourteen::testing_engine
