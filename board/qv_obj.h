#pragma once
// A numbered piece: its level drives the level animator and the number text, its status drives
// the face animator. A cell holds its piece as its first child.
#include <string>

#include "engine/animator.h"
#include "engine/object.h"
#include "engine/scene_fields.h"

namespace fourteen {

class QV_Obj : public Component {
  public:
    enum class Status { Smile = 0, Glad = 1, Happy = 2, Sad = 3, Heartsore = 4, LvNum = 5 };
    static std::string StatusName(Status s);

  private:
    Status playerStatus = Status::Smile;

  public:
    int lvl = 0;
    static int qw;

  private:
    Ref<Animator> Myanimator;
    Ref<Animator> MyEmotion;

  public:
    int Lvl() const { return lvl; }
    void SetLvl(int value);
    Status PlayerStatus() const { return playerStatus; }
    void SetPlayerStatus(Status value);
    // The skin's animation set; the level state is shown again.
    void SetController(const AnimController* c);

    void Awake() override;

    // The parts of the piece, by the child order of the template.
    Obj Face() const;
    Obj NumberText() const;
    Obj Badge() const;
};

}  // namespace fourteen
