#pragma once
// Errands beside the bot's play: the trips a player makes off the board through the interface's own
// buttons. Buying a pack of items in the shop, the shop's coin video, the board's own coin video,
// and a trip to the main menu (the way out of a game, which uploads the cloud copy) for the day's
// reward and its video and the task chest's video, then back into the game. An errand is a list of
// buttons pressed in turn once each is shown and takes presses; a button that this moment of the
// game leaves out (a reward already taken today, a chest without its keys, no video ready) is
// passed over. The log says when an errand begins and ends, so that a kill can be placed in one.
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace fourteen {

class Engine;

enum class Errand { Purchase, ShopVideo, BoardVideo, MenuRewards };
inline constexpr Errand kErrands[] = {Errand::Purchase, Errand::ShopVideo, Errand::BoardVideo,
                                      Errand::MenuRewards};

class Errands {
  public:
    explicit Errands(Engine& engine) : engine_(engine) {}

    // `pick` chooses the shop's pack of items.
    void Begin(Errand errand, int pick);
    bool Busy() const { return next_ < steps_.size() || release_; }
    // Presses, or waits for the next button (or a video to end); call before every frame while busy.
    void BeforeFrame();
    static const char* Name(Errand e);

  private:
    struct Step {
        std::string button;     // the object's name
        bool optional = false;  // passed over when it does not come
        // What the press leads to: "+Panel" shown, "-Panel" closed, "@Screen" shown (empty: the
        // press itself). A press that a pop-up took is made again until then.
        std::string until;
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
