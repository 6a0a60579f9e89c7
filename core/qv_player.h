#pragma once
// The base of the main behaviours of the game scene: the one shared player record, the registry
// through which the behaviours find each other, and the record's coin, item and star operations.
//
// Every main behaviour enters itself in the registry in its creation hook (Register()). The base
// creation hook also runs the first-start check; a behaviour with a creation hook of its own calls
// Register() and leaves the check to the behaviours that keep the base hook.
#include <string>
#include <string_view>

#include "core/ledger.h"
#include "core/player_save.h"
#include "engine/object.h"

namespace fourteen {

class QV_Grid;
class QV_GameManager;
class QV_TextGame;
class QV_Timer;
class QV_MenuInGame;
class QV_Tasks;
class QV_Adven;
class QV_ADS;
class QV_GoogleServices;

class QV_Player : public Component {
  public:
    // The shared record. Loading and the cloud restore replace it whole: read it at the moment of use.
    static Player_Save Player;

    static Ref<QV_Grid> Grid_script;
    static Ref<QV_GameManager> GameManager_script;
    static Ref<QV_TextGame> TextGame_script;
    static Ref<QV_Timer> Timer_script;
    static Ref<QV_MenuInGame> MenuInGame_script;
    static Ref<QV_Tasks> Task_script;
    static Ref<QV_Adven> Adven_script;
    static Ref<QV_ADS> ADS_script;
    static Ref<QV_GoogleServices> GoogleServices_script;
    // Set by the settings' "How to play" on the way to the tutorial scene: the lesson plays again
    // for a player who has played before. Never stored.
    static inline bool ReplayLesson = false;

    const int RewardCoin = 10;
    // The shared record as it was when this behaviour was made; nothing reads it.
    Player_Save pp = Player;

    // The base creation hook: register, then the first-start check.
    void Awake() override;
    // Enters this behaviour in its registry field.
    virtual void Register() {}

    void SaveLoader();
    void SaveProgress();
    // The record's grants, each through the ledger with its cause, then stored.
    void StarOpen(int star, int levelstar);
    void ItemPlus(const std::string& i, int kol, Cause cause);
    void CoinPlus(int coin, Cause cause);
    // Takes `coin` coins when the record holds them; a shortfall takes nothing and returns false.
    bool CoinMinus(int coin, Cause cause);
    // The item of a record field's name ("Item_Del", ...); false for any other name.
    static bool ItemGoods(std::string_view name, Goods& goods);

    // Tests and scene changes: an empty record and an empty registry.
    static void ResetStatics();

  protected:
    // Step 1 of loading, read leniently and brought into range; an absent or unreadable record falls
    // back to the defaults. Whatever is not taken as it stands is kept aside first.
    static void ReadStoredRecord();
    // The registered behaviour, or null after one warning per field: a behaviour missing from the
    // scene is a scene error, and the call that needed it is skipped.
    template <class T>
    static T* Registered(const Ref<T>& field, std::string_view fieldName) {
        if (T* t = field.get()) return t;
        WarnMissing(fieldName);
        return nullptr;
    }

  private:
    static void WarnMissing(std::string_view fieldName);
    void FirstStart();
    // A "Tutorial" flag that is neither 0 nor 1 is kept aside; beside a record that has been played
    // the flag is set to 1, so that the record plays on as a returning player's.
    static void RepairFirstStartFlag();
    // The stored record's text: "Player" as text, or as JSON written in its place.
    static std::string StoredRecordText();
    // Steps 1 to 7 of the first start: the default record, stored under "Player".
    static void WriteDefaultRecord();
    // Keeps a stored text under "Player.unreadable" with a log line saying why.
    static void KeepAside(const std::string& text, const std::string& why);
    // The defaults this run wrote last, so that several first-start hooks keep nothing aside.
    static std::string& LastDefaults();
    void ShowLoadedHearts();
    void RepairDifficultyLevels();
    void RequestOnlineScores();
};

}  // namespace fourteen
