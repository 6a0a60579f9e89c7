#pragma once
// The text behaviour: puts every label into the chosen language and fills the labels that show
// numbers. For now it only keeps the refresh requests; the language files and the labels come with
// the localized texts.
#include <string>
#include <vector>

#include "core/qv_player.h"

namespace fourteen {

class QV_TextGame : public QV_Player {
  public:
    // The keys asked for by TextUpdate, oldest first (bounded), so tests can see the refreshes.
    std::vector<std::string> updates;

    void Register() override;
    // Its own creation hook (the language is picked here), so no first-start check.
    void Awake() override;

    // Refreshes the labels whose names contain `why` ("All": every key).
    void TextUpdate(const std::string& why);
    // The number in an object name: the first of 26, 25, ..., 0 whose decimal text occurs in it.
    static int Num(const std::string& name);

  private:
    static constexpr std::size_t kKeptUpdates = 64;
};

}  // namespace fourteen
