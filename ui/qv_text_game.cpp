#include "ui/qv_text_game.h"

namespace fourteen {

void QV_TextGame::Register() { TextGame_script = Ref<QV_TextGame>(this); }

void QV_TextGame::Awake() { Register(); }

void QV_TextGame::TextUpdate(const std::string& why) {
    if (updates.size() == kKeptUpdates) updates.erase(updates.begin());
    updates.push_back(why);
}

int QV_TextGame::Num(const std::string& name) {
    // Largest first, so "Day_12" reads as 12 and not as 1 or 2; numbers above 26 are not whole.
    for (int i = 26; i >= 0; --i)
        if (name.find(std::to_string(i)) != std::string::npos) return i;
    return 0;
}

}  // namespace fourteen
