#pragma once
// The tutorial's canvas, on the object "Canvas": the logo, the title screen "Load" that waits for
// the online service's sign-in attempt, the lesson screens one after the other (the lesson
// commands Open and Close), the buttons, the item bar, the combo display and the darkening layer.
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace fourteen {

class QV_TutorialMenu : public Component {
  public:
    // A lesson button: calls the menu's Open or Close with its name's part after the first "=".
    class BttnGame : public Component {
      public:
        std::string Name;
        static Ref<QV_TutorialMenu> TutorialMenu_script;
        void Open();
        void Close();
    };

    std::vector<Obj> CanvasChild;
    std::vector<Obj> buttons;
    Obj black;
    Obj Combo;
    Obj Bttns;
    Obj Bottom;
    Ref<Text> ComboText;
    Ref<Text> Scoretext;
    bool ActiveCombo = false;
    // The combo lesson has been passed: the item lessons may lead to the final game.
    bool end = false;

    void Awake() override;
    void FixedUpdate() override;
    void Load(const SceneFields& f) override;

    // The lesson commands.
    void Open(const std::string& i);
    void Close(const std::string& i);
    Routine Men(std::string c, std::string o, float zaderzhka);

    void ActivBttn(bool Activ);
    void ActivBttns(const std::string& ActivBttn);
    Routine ActivBttnTrue();
    void BttnTrue();
    void BttnFalse();
    void ComboActive();
    void WhatLvl();
    void GameOver();
    void Use3();
    void NOUse3();
    void Black(bool OnOff);
    Routine Blacking(bool OnOff);
    // The level display's pause: the board waits 1.5 s, then every face smiles again.
    Routine Playing();

    Obj FindObj(std::string_view i) const;
    Obj FindBttn(std::string_view i) const;
    // Whether the lesson object of that name is shown.
    bool Shown(const std::string& i) const;
    float BlackAlpha() const;

    // Tests: the title waits for the sign-in attempt; the logo has ended.
    bool Waiting() const { return N; }
    bool LogoDone() const { return Logo; }
    // The free game at the end of the lessons has begun.
    bool AtEnd() const { return End; }

  private:
    bool gameOver = false;
    bool End = false;
    bool Logo = false;
    bool N = false;
    std::string ttr;
    // The fades the menu's routines are running on the darkening layer.
    RoutineRef blackFade;

    void Collect(Obj o);
    void Bind(Obj button);
    void Starting();
    // The title's own buttons (the last lesson has a "Play" of its own).
    std::vector<Obj> TitleButtons() const;
    void Click();
    void SetShown(std::string_view i, bool shown);
    void SetShown(Obj o, bool shown);
    void GrowChildren(Obj parent);
    void ShrinkChildren(Obj parent);
    void OpenGameOver();
    void CloseLesson(const std::string& i);
    Routine Tut();
    Routine LoadGame();
    Routine Grow(Obj o);
    Routine Shrink(Obj o, bool hideAfter);
    Routine HideLater(Obj o, float seconds);
};

}  // namespace fourteen
