// The online service as a player meets it in the main scene: the record screen's leaderboard table
// by difficulty, and the profile panel with the player's name, the service's screens and the cloud
// copy's status and deletion.
#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/ui.h"
#include "menu_fixture.h"
#include "online_fixture.h"
#include "ui/qv_menu_in_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace {
namespace N = UiNames;
using testing_menu::TapShown;

class OnlinePanels : public testing_online::CloudTest {
  protected:
    QV_MenuInGame* menu = nullptr;

    void SetUp() override {
        CloudTest::SetUp();
        RegisterAllComponents();
    }

    // A returning player's start: signed in and synchronised on the first scene, which then gives
    // way to the main scene; on to its main menu.
    void OnMainMenu() {
        engine->prefs().SetInt(PrefKeys::Tutorial, 1);
        engine->LoadScene(0);
        for (int i = 0; i < 300 && engine->ActiveSceneName() != "Game"; ++i) Step();
        ASSERT_EQ(engine->ActiveSceneName(), "Game") << engine->LastSceneError();
        gs = QV_Player::GoogleServices_script.get();
        ASSERT_TRUE(gs && gs->entered);
        Step();
        menu = QV_Player::MenuInGame_script.get();
        ASSERT_NE(menu, nullptr);
        Tap("Close=Load");
        Wait(3.1);
    }
    void Tap(const std::string& name) {
        for (int f = 0; f < 600 && engine->transitions().UnderWay(); ++f) Step();  // the screen stands
        TapShown(*engine, name);
    }
    void Wait(double seconds) { Step(static_cast<int>(seconds * 60)); }

    // A row of the leaderboard table as "rank name points"; empty when it is hidden.
    std::string Row(int i) {
        Obj row = menu->FindUI(N::RecordLvlPanel)->Child(i);
        if (!row->ActiveSelf()) return "";
        std::string line;
        for (int t = 0; t < 3; ++t) line += (t ? " " : "") + row->Child(t)->GetComponent<Text>()->text;
        return line;
    }
    // The difficulty whose tab is marked as chosen; 0 for none, -1 for more than one.
    int ChosenTab() {
        int chosen = 0;
        for (Obj tab : menu->FindUI(N::DifficultyTabs)->Children())
            if (tab->FindChild(N::ChosenMark)->ActiveSelf())
                chosen = chosen ? -1 : std::stoi(tab->name.substr(N::DifficultyPrefix.size()));
        return chosen;
    }
    std::string TextOf(std::string_view name) { return menu->FindUI(name)->GetComponent<Text>()->text; }
    std::string Me() { return OnlineService::Active()->localUser().userName; }
};

TEST_F(OnlinePanels, TheRecordScreenShowsTheLeaderboardOfTheChosenDifficulty) {
    Reported("one", 900, QV_GoogleServices::leaderBoard(2));
    Reported("two", 800, QV_GoogleServices::leaderBoard(2));
    Player_Save best;
    best.LevelInfinityUnlock = 2;
    best.LevelHighScore = {{1, 120}, {2, 40}};
    Played("a", ToJson(best));
    OnMainMenu();
    Tap("Open=Record_Lvl");
    Wait(3.1);
    Tap("Open=Record_Lvl_Info");
    Wait(1.5);
    // Difficulty 1 has no scores on the service: the player's own best stands alone.
    EXPECT_EQ(ChosenTab(), 1);
    EXPECT_EQ(Row(0), "1 " + Me() + " 120");
    for (int i = 1; i < 5; ++i) EXPECT_EQ(Row(i), "") << "row " << i;

    Tap("Difficulty2");
    Step(6);
    EXPECT_EQ(ChosenTab(), 2);
    EXPECT_EQ(Row(0), "1 one 900");
    EXPECT_EQ(Row(1), "2 two 800");
    EXPECT_EQ(Row(2), "") << "no third score";
    EXPECT_NE(TextOf(N::Leaderboard).find("900"), std::string::npos) << TextOf(N::Leaderboard);
}

TEST_F(OnlinePanels, TheProfilePanelShowsThePlayerAndTheCloudCopyCanBeDeleted) {
    const std::string saved = testing_online::PlayerText(3, 100) + testing_online::kSkins;
    SetCloud(saved);
    Played("a", testing_online::PlayerText(3, 100));
    OnMainMenu();
    Tap("Open=GoogleServices");
    Wait(1.5);
    EXPECT_EQ(TextOf(N::UserName), Me());
    EXPECT_FALSE(Me().empty());
    EXPECT_TRUE(menu->FindUI(N::UserIcon)->Parent()->ActiveSelf()) << "the picture arrived and is shown";
    EXPECT_FALSE(menu->FindBttn(N::LinkDevice)->ActiveSelf()) << "the file on this machine has no link codes";

    Tap("ServicesStatus");
    Wait(1);
    // The player's words first, in the game's language; the trace only behind "Details".
    ASSERT_TRUE(FindShown(*engine, std::string(N::CloudSummary))) << "the status panel is open";
    const std::string summary = TextOf(N::CloudSummary);
    EXPECT_EQ(summary.rfind("Signed in as " + Me() + "\nLast cloud save: ", 0), 0u) << summary;
    EXPECT_NE(summary.find("this device's progress was kept"), std::string::npos) << summary;
    EXPECT_FALSE(FindShown(*engine, std::string(N::CloudStatus))) << "no trace until asked for";
    Tap("StatusDetails");
    Step(2);
    EXPECT_TRUE(FindShown(*engine, std::string(N::CloudStatus)));
    EXPECT_FALSE(FindShown(*engine, std::string(N::CloudSummary)));
    EXPECT_NE(TextOf(N::CloudStatus).find("Вошел = True"), std::string::npos) << TextOf(N::CloudStatus);
    EXPECT_NE(TextOf(N::LocalStatus).find("Local = {"), std::string::npos) << TextOf(N::LocalStatus);
    EXPECT_EQ(TextOf(N::StatusDetailsText), "Back");
    Tap("StatusDetails");
    Step(2);

    const std::string local = engine->prefs().GetString(PrefKeys::Player);
    Tap("DelData");
    Step(6);
    EXPECT_NE(TextOf(N::CloudSummary).find("No copy in the cloud yet."), std::string::npos)
        << TextOf(N::CloudSummary);
    Tap("ServicesStatusNo");
    Wait(1);
    EXPECT_FALSE(FindShown(*engine, std::string(N::CloudStatus))) << "the status panel closed";
    EXPECT_EQ(engine->prefs().GetString(PrefKeys::Player), local) << "deleting leaves the local copy";
    Leave();
    EXPECT_EQ(Cloud(), "") << "the cloud copy is emptied";
}

// The status panel offers the record a take-over replaced, and only then: its button puts that record
// back and the game starts again on it.
TEST_F(OnlinePanels, TheStatusPanelPutsBackTheRecordATakeOverReplaced) {
    using testing_online::PlayerText;
    SetCloud(PlayerText(9, 100) + testing_online::kSkins);
    Played("b", PlayerText(5, 3943));
    OnMainMenu();
    ASSERT_EQ(engine->prefs().GetString(PrefKeys::Player), PlayerText(9, 100)) << "the cloud copy won";
    Tap("Open=GoogleServices");
    Wait(1.5);
    Tap("ServicesStatus");
    Wait(1);
    EXPECT_NE(TextOf(N::CloudSummary).find("Progress replaced on "), std::string::npos)
        << TextOf(N::CloudSummary);
    ASSERT_TRUE(FindShown(*engine, std::string(N::RestoreBackup)));
    Tap("StatusDetails");
    Step(2);
    EXPECT_FALSE(FindShown(*engine, std::string(N::RestoreBackup))) << "hidden with the trace";
    Tap("StatusDetails");
    Step(2);
    Tap(std::string(N::RestoreBackup));
    for (int i = 0; i < 300 && !(QV_Player::MenuInGame_script && QV_Player::Player.Score == 3943); ++i)
        Step();
    const Result<Player_Save> stored = FromJson<Player_Save>(engine->prefs().GetString(PrefKeys::Player));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value().Attempt, 5);
    EXPECT_EQ(stored.value().Score, 3943);
    EXPECT_EQ(QV_Player::Player.Score, 3943) << "the game plays the record put back";
    EXPECT_EQ(engine->ActiveSceneName(), "Game");
}

TEST_F(OnlinePanels, WithNoReplacedRecordTheStatusPanelOffersNone) {
    Played("a", testing_online::PlayerText(3, 100));
    OnMainMenu();
    Tap("Open=GoogleServices");
    Wait(1.5);
    Tap("ServicesStatus");
    Wait(1);
    ASSERT_TRUE(FindShown(*engine, std::string(N::CloudSummary))) << "the status panel is open";
    EXPECT_FALSE(FindShown(*engine, std::string(N::RestoreBackup)));
    EXPECT_EQ(TextOf(N::CloudSummary).find("Progress replaced"), std::string::npos)
        << TextOf(N::CloudSummary);
}

// A store that joins other devices by a code, as the game's server does; its second code fails.
class LinkingStore : public LocalStore {
  public:
    LinkingStore(std::filesystem::path file, std::int64_t expiresAt)
        : LocalStore(std::move(file), 0), expiresAt_(expiresAt) {}
    bool LinksDevices() const override { return true; }
    std::optional<DeviceLinkCode> NewLinkCode() override {
        if (++asked_ > 1) return std::nullopt;
        return DeviceLinkCode{"KQ7M-3XPA", expiresAt_};
    }

  private:
    std::int64_t expiresAt_;
    int asked_ = 0;
};

TEST_F(OnlinePanels, TheProfilePanelShowsACodeForAnotherDeviceWhenTheServiceHasCodes) {
    Played("a", testing_online::PlayerText(3, 100));
    OnlineService::Install(nullptr);
    service = std::make_unique<LocalOnlineService>(
        LocalServiceSettings{Database(), "ann", "a", 0},
        std::make_unique<LinkingStore>(Database(), clock.UnixSeconds() + 600));
    OnlineService::Install(service.get());
    OnMainMenu();
    Tap("Open=GoogleServices");
    Wait(1.5);
    ASSERT_TRUE(menu->FindBttn(N::LinkDevice)->ActiveSelf());
    Tap(std::string(N::LinkDevice));
    Step(3);
    EXPECT_TRUE(menu->PanelShown(std::string(N::LinkDevice)));
    EXPECT_EQ(TextOf(N::LinkCode), "KQ7M-3XPA");
    EXPECT_EQ(TextOf(N::LinkCodeNote),
              "Enter this code on your other device before 2026-05-01 10:10. It works once.")
        << "ten minutes from the device's 10:00";
    Tap("LinkDeviceNo");
    Wait(1);
    EXPECT_FALSE(menu->PanelShown(std::string(N::LinkDevice)));

    // No answer: no code, and the player is told.
    Tap(std::string(N::LinkDevice));
    Step(3);
    EXPECT_EQ(TextOf(N::LinkCode), "");
    EXPECT_EQ(TextOf(N::LinkCodeNote), "No code: the service did not answer. Try again later.");
}

// Escape on the service's leaderboard closes that screen alone: the profile panel under it stays open,
// and only the next Escape closes it, so the main menu is still there.
TEST_F(OnlinePanels, EscapeOnTheServicesScreenClosesThatScreenAlone) {
    Played("a", testing_online::PlayerText(3, 100));
    OnMainMenu();
    Tap("Open=GoogleServices");
    Wait(1.5);
    Tap("Leaderboards");
    Step(3);
    ASSERT_TRUE(OnlineService::Active()->ScreenShown());
    auto key = [&] {
        engine->input().QueueKey("Escape");
        Step();
        engine->input().QueueKeyUp("Escape");
        Wait(1.5);
    };
    key();
    EXPECT_FALSE(OnlineService::Active()->ScreenShown());
    EXPECT_TRUE(menu->PanelShown("GoogleServices")) << "the profile panel stays open";
    key();
    EXPECT_FALSE(menu->PanelShown("GoogleServices"));
    EXPECT_EQ(menu->ShownScreen(), N::MainMenu) << "the second Escape closed only the profile panel";
}

}  // namespace
}  // namespace fourteen
