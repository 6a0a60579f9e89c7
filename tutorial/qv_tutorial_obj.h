#pragma once
// The tutorial's piece: the game's piece with four faces and always the tutorial's own skin
// (entry 3 of the tutorial's skins).
#include "board/qv_obj.h"

namespace fourteen {

class QV_TutorialObj : public QV_Obj {
  public:
    enum class StatusTut { Smile = 0, Happy = 1, Sad = 2, LvNum = 3 };
    // The game's face of the same name.
    static Status Face(StatusTut s);
    static constexpr int kSkin = 3;

    void Awake() override;
};

}  // namespace fourteen
