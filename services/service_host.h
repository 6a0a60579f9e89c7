#pragma once
// The engine side of a service client: answers that wait for a later frame, and the client's own
// screens. A client posts its answers to a LaterAnswers; a kept object in the current world carries
// the ServiceHost that delivers them, on the main thread, from the frame after they were posted.
// When the world ends, its host ends with it and the answers still waiting are dropped.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object.h"

namespace fourteen {

class ServiceHost;

class LaterAnswers {
  public:
    LaterAnswers() = default;
    ~LaterAnswers();
    LaterAnswers(const LaterAnswers&) = delete;
    LaterAnswers& operator=(const LaterAnswers&) = delete;

    // Delivered in a later frame; dropped, with a warning, when no world runs.
    void Post(std::function<void()> answer);
    // The host in the current world, made (as a kept object named `hostName`) when missing; null
    // when no world runs.
    ServiceHost* Host();
    // The host, if one is running; never makes one.
    ServiceHost* CurrentHost() const { return host_; }
    // Answers still waiting.
    int Waiting() const;
    // Called by the host when Escape goes down while one of the client's screens is shown.
    std::function<void()> onEscape;
    const char* hostName = "OnlineService";

  private:
    friend class ServiceHost;
    ServiceHost* host_ = nullptr;
};

class ServiceHost : public Component {
  public:
    ~ServiceHost() override;
    void Update() override;
    // The client's open screen (a root canvas), if any.
    Obj screen;

  private:
    friend class LaterAnswers;
    struct Waiting {
        std::uint64_t frame;  // when it was posted
        std::function<void()> answer;
    };
    LaterAnswers* owner_ = nullptr;
    std::vector<Waiting> waiting_;
};

}  // namespace fourteen
