#pragma once
// The online game service glue: sign-in, the cloud copy of the saved game, scores and the
// achievement. For now it stores the player record locally and keeps a list of the score requests;
// there is no service client yet, so no user is ever signed in.
//
// Made in the first scene and kept across scene loads: a second one that a later scene brings
// removes itself, so one instance serves every scene.
#include <string>
#include <vector>

#include "core/qv_player.h"

namespace fourteen {

class QV_GoogleServices : public QV_Player {
  public:
    // The score requests made so far, oldest first ("LoadName", "HighScore", "HighScoreLevel 3", ...).
    std::vector<std::string> requests;

    void Register() override;
    // Its own creation hook (kept across scene loads), so no first-start check.
    void Awake() override;

    // The service's id of the signed-in local user; empty while nobody is signed in.
    static std::string LocalUserId();

    // Stores the record under "Player", only in the scene named "Game".
    void SaveLocal();
    // Replaces the record by the one stored under "Player", if any.
    void LoadLocal();
    // The JSON of the shared record, as stored and as sent to the cloud.
    std::string GameDataToString() const;

    void LoadName();
    void HighScore();
    void HighScoreLevel(int LevelNow);
    void MaxCombo();
    void Max14();

  private:
    static QV_GoogleServices* KeptInstance();
    void Request(std::string what);
};

}  // namespace fourteen
