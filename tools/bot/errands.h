#pragma once
// Errands beside the bot's play: the trips a player makes off the board through the interface's own
// buttons. Buying a pack of items in the shop, the shop's coin video, the board's own coin video,
// and a trip to the main menu (the way out of a game, which uploads the cloud copy) for the day's
// reward and its video and the task chest's video, then back into the game. An errand is a list of
// buttons pressed in turn once each is shown and takes presses; a button that this moment of the
// game leaves out (a reward already taken today, a chest without its keys, no video ready) is
// passed over. The restart through the pause panel starts the board again (each fifth board brings
// the video between games) and, on an arcade level without hearts, buys one on the heart panel.
// The log says when an errand begins, each press and its end, so that a kill can be aimed at one.
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace fourteen {

class Engine;

enum class Errand { Purchase, ShopVideo, BoardVideo, Restart, MenuRewards };
inline constexpr Errand kErrands[] = {Errand::Purchase, Errand::ShopVideo, Errand::BoardVideo,
                                      Errand::Restart, Errand::MenuRewards};

class Errands {
  public:
    explicit Errands(Engine& engine) : engine_(engine) {}

    // `pick` chooses the shop's pack of items; an arcade level's restart may need a heart.
    void Begin(Errand errand, int pick, bool arcade);
    bool Busy() const { return next_ < steps_.size() || release_; }
    // Presses, or waits for the next button (or a video to end); call before every frame while busy.
    void BeforeFrame();
    static const char* Name(Errand e);
    // The errand of this name, with '-' for its spaces ("shop-coin-video").
    static std::optional<Errand> Named(const std::string& name);

  private:
    struct Step {
        std::string button;     // the object's name
        bool optional = false;  // passed over when it does not come
        // What the press leads to: "+Panel" shown, "-Panel" closed, "@Screen" shown (empty: the
        // press itself). A press that a pop-up took is made again until then.
        std::string until;
        int waitFrames = 0;          // how long it may take to come (0: the usual)
        bool unlessPlaying = false;  // passed over once the board is in play again
    };
    bool Reached(const std::string& until) const;
    void Next();
    void Finish(const std::string& how);

    Engine& engine_;
    Errand errand_ = Errand::Purchase;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int waited_ = 0;
    int pressed_ = 0;  // frames since the press of a step that waits for what it leads to
    std::optional<Vec2> release_;
};

}  // namespace fourteen
