// The local online service's own screens: the leaderboard list with each leaderboard's table, and
// the achievement list. Drawn on a canvas of their own above the game's; they close by the close
// button, a tap on the dimmed game around them, or Escape (which first steps back from a table).
#include <cstdio>

#include "engine/clock.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "services/local_online_service.h"

namespace fourteen {

namespace {

constexpr int kScreenOrder = 1000;  // above every canvas of the game
// Distance from one row's top to the next; Row leaves 8 of it empty, so a row is drawn 104 tall.
constexpr float kRowHeight = 112;
// Used twice and must stay one number: it is the limit asked of the store for a table, and the row
// at which FillLeaderboard puts the gap.
constexpr int kTableRows = 10;
const Color kHeader{0.09f, 0.42f, 0.33f, 1};
const Color kPaper{0.97f, 0.97f, 0.96f, 1};
const Color kInk{0.13f, 0.13f, 0.15f, 1};
const Color kMuted{0.42f, 0.43f, 0.46f, 1};
const Color kMine{0.86f, 0.95f, 0.9f, 1};

// The service's own words, in the device's language.
const char* Say(const char* en) {
    // The English text is itself the key, so a caption changed at its call must be changed here
    // too, or it falls through to English.
    struct Pair {
        const char* en;
        const char* ru;
    };
    static const Pair kWords[] = {
        {"Leaderboards", "Таблицы рекордов"},
        {"Achievements", "Достижения"},
        {"Unlocked", "Получено"},
        {"Locked", "Не получено"},
        {"No scores yet", "Пока нет результатов"},
        {"Sign in to the online service to see this.", "Войдите в онлайн-сервис, чтобы увидеть это."},
        {"The online service does not answer.", "Онлайн-сервис не отвечает."},
        {"You", "Вы"},
    };
    if (Language() != "ru") return en;
    for (const Pair& p : kWords)
        if (std::string_view(p.en) == en) return p.ru;
    return en;
}

// Anchors are fractions of the parent and offsets are added to the anchored corners. With y
// counted upwards, a box hung from the parent's top has anchors of 1 and negative y offsets.
Obj Box(const char* name, Obj parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = {},
        Vec2 offsetMax = {}) {
    Obj o = World::Current().CreateObject(name, parent, true);
    RectTransform& r = o->Rect();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.offsetMin = offsetMin;
    r.offsetMax = offsetMax;
    return o;
}

void Fill(Obj o, Color color) { o->AddComponent<Image>()->color = color; }

Text* Label(Obj o, const std::string& value, int size, Color color,
            TextAnchor align = TextAnchor::MiddleLeft) {
    Text* t = o->AddComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->maxSize = size;
    t->minSize = 18;
    t->autoSize = true;
    t->color = color;
    t->alignment = align;
    return t;
}

void OnTap(Obj o, std::function<void()> f) {
    // Callers that want a visible background call Fill before OnTap. An object without an Image
    // gets one with alpha 0 here, so a Fill afterwards would add a second.
    if (!o->GetComponent<Image>()) Fill(o, Color{1, 1, 1, 0});
    o->AddComponent<Button>()->AddListener(std::move(f));
}

// A row of the list area, counted from the top.
Obj Row(Obj rows, int index, Color color) {
    // Row 2 runs from -336 to -232 below the top of the list: 104 tall, with 8 left free above it.
    Obj row =
        Box("Row", rows, {0, 1}, {1, 1}, {24, -(index + 1) * kRowHeight}, {-24, -index * kRowHeight - 8});
    Fill(row, color);
    return row;
}

std::string Day(std::int64_t unixSeconds) {
    const LocalDateTime t = FromCivilSeconds(unixSeconds);
    // A date such as 2024-05-01 takes ten characters and the terminator; snprintf cuts a longer
    // one instead of writing past the end.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

}  // namespace

// What a screen shows, fetched on the worker before the screen is built.
struct LocalOnlineService::ScreenData {
    // Whether there was an account when the worker read the store; Build also checks the user as
    // it stands when the screen is made.
    bool signedIn = false;
    std::vector<std::vector<Score>> boards;  // the list: each leaderboard's scores, in order
    std::vector<Score> scores;               // a table
    std::vector<UserProfile> profiles;
    std::vector<AchievementState> achievements;
    StoreOutcome outcome;
};

bool LocalOnlineService::ScreenShown() const {
    const ServiceHost* host = answers_.CurrentHost();
    return host && host->screen;
}

// Clearing the handle after Destroy is what lets this be called again with nothing open, as Build
// does before each new screen.
void LocalOnlineService::CloseScreen() {
    view_ = View::None;
    ServiceHost* host = answers_.CurrentHost();
    if (!host || !host->screen) return;
    Destroy(host->screen);
    host->screen = {};
}

// The table stays up, and view_ with it, until the list has been fetched and Build replaces the
// screen.
void LocalOnlineService::Back() {
    if (view_ == View::Leaderboard) {
        ShowLater(View::Leaderboards);
        return;
    }
    CloseScreen();
}

void LocalOnlineService::ShowLeaderboardUI() { ShowLater(View::Leaderboards); }

void LocalOnlineService::ShowAchievementsUI() { ShowLater(View::Achievements); }

// Works in two steps: the job reads the store into a ScreenData, then returns a function that
// hands it to Build. Store reads belong in the first step and work on screen objects in the
// second.
void LocalOnlineService::ShowLater(View view, std::string leaderboard) {
    worker_.Run([this, view, leaderboard] {
        ScreenData data;
        data.signedIn = !account_.empty();
        bool ok = true;
        if (data.signedIn && view == View::Leaderboards)
            for (const ServiceLeaderboard& board : definitions_.leaderboards) {
                // A limit of 0 asks for no top scores, which leaves the account's own line, if it
                // has one; the list shows nothing else.
                auto scores = store_->Scores(board.id, account_, 0);
                if (!(ok = scores.has_value())) break;
                // A leaderboard without a score still adds its empty vector, because
                // FillLeaderboards pairs boards with definitions by position.
                data.boards.push_back(std::move(*scores));
            }
        if (data.signedIn && view == View::Leaderboard) {
            auto scores = store_->Scores(leaderboard, account_, kTableRows);
            std::vector<std::string> ids;
            // When the scores could not be read this runs over an empty vector, and the profiles
            // are then not asked for.
            for (const Score& s : scores ? *scores : std::vector<Score>{}) ids.push_back(s.userID);
            auto profiles = scores ? store_->Profiles(ids) : std::nullopt;
            // Both reads must succeed: a table whose names failed to load is reported as a
            // failure, not shown half filled.
            if ((ok = scores && profiles))
                data.scores = std::move(*scores), data.profiles = std::move(*profiles);
        }
        if (data.signedIn && view == View::Achievements) {
            auto states = store_->Achievements(account_);
            if ((ok = states.has_value())) data.achievements = std::move(*states);
        }
        // Taken right after the reads, within the same job, because the store's next operation
        // clears its error.
        data.outcome = StoreOutcome::Of(*store_, ok);
        return [this, view, leaderboard, data = std::move(data)] { Build(view, leaderboard, data); };
    });
}

void LocalOnlineService::Build(View view, const std::string& leaderboard, const ScreenData& data) {
    // Must come before NewScreen, which overwrites the host's handle: an old screen still open
    // would then have nothing left to close it by.
    CloseScreen();
    const ServiceLeaderboard* board = definitions_.Leaderboard(leaderboard);
    const std::string title = view == View::Achievements ? Say("Achievements")
                              : board                    ? board->title.Shown()
                                                         : Say("Leaderboards");
    Obj rows = NewScreen(title, view == View::Leaderboard);
    // With no host there is nothing to draw on, and view_ stays None as CloseScreen left it.
    if (!rows) return;
    // Set only after CloseScreen, which resets it; Back reads it to choose between the list and
    // closing.
    view_ = view;
    // The user may have signed out between the fetch and this call, so both moments are checked
    // before any data is shown.
    if (!user_.authenticated || !data.signedIn)
        return Message(rows, Say("Sign in to the online service to see this."));
    const char* what = view == View::Achievements ? "loading achievements" : "loading a leaderboard";
    // A failed read still leaves a complete screen with its header, so the message can be closed
    // like any other screen.
    if (Answered(what, data.outcome) != SavedGameRequestStatus::Success)
        return Message(rows, Say("The online service does not answer."));
    if (view == View::Leaderboards) FillLeaderboards(rows, data);
    if (view == View::Leaderboard) FillLeaderboard(rows, data);
    if (view == View::Achievements) FillAchievements(rows, data);
}

Obj LocalOnlineService::NewScreen(const std::string& title, bool withBack) {
    ServiceHost* host = answers_.Host();
    if (!host) return {};
    World& world = World::Current();
    Obj root = world.CreateObject("OnlineServiceScreen", {}, true);
    // The root outlives a change of scene, so it goes only when CloseScreen destroys it.
    world.DontDestroyOnLoad(root);
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kScreenOrder;
    host->screen = root;
    // The dimmed game around the panel: a tap there closes the screen.
    Obj dim = Box("Dim", root, {0, 0}, {1, 1});
    Fill(dim, Color{0, 0, 0, 0.55f});
    OnTap(dim, [this] { CloseScreen(); });
    // Takes the middle 90% of the width and 86% of the height, leaving a dimmed margin to tap.
    Obj panel = Box("Panel", root, {0.05f, 0.07f}, {0.95f, 0.93f});
    Fill(panel, kPaper);
    Obj header = Box("Header", panel, {0, 1}, {1, 1}, {0, -150}, {0, 0});
    Fill(header, kHeader);
    // The 130 kept free on the right is the close button's width; the left keeps the same for the
    // back button, or 40 without one.
    Label(Box("Title", header, {0, 0}, {1, 1}, {withBack ? 130.f : 40.f, 0}, {-130, 0}), title, 56,
          Color::White());
    Obj close = Box("Close", header, {1, 0}, {1, 1}, {-130, 0}, {0, 0});
    OnTap(close, [this] { CloseScreen(); });
    Label(close, "×", 84, Color::White(), TextAnchor::MiddleCenter);
    if (withBack) {
        Obj back = Box("Back", header, {0, 0}, {0, 1}, {0, 0}, {130, 0});
        OnTap(back, [this] { Back(); });
        Label(back, "‹", 96, Color::White(), TextAnchor::MiddleCenter);
    }
    // The top offset is the header's 150 plus a gap of 24, so a change of the header's height must
    // be made here too.
    return Box("Rows", panel, {0, 0}, {1, 1}, {0, 24}, {0, -174});
}

void LocalOnlineService::Message(Obj rows, const std::string& text) {
    Label(Box("Message", rows, {0, 0.5f}, {1, 1}, {60, 0}, {-60, 0}), text, 48, kMuted,
          TextAnchor::MiddleCenter);
}

void LocalOnlineService::FillLeaderboards(Obj rows, const ScreenData& data) {
    int index = 0;
    // Stops at the shorter of the two lists, so data.boards[i] is always there for the definition
    // beside it.
    for (std::size_t i = 0; i < definitions_.leaderboards.size() && i < data.boards.size(); ++i) {
        const ServiceLeaderboard& board = definitions_.leaderboards[i];
        const std::vector<Score>& scores = data.boards[i];
        const Color shade = index % 2 ? Color{0.94f, 0.94f, 0.93f, 1} : Color{1, 1, 1, 1};
        Obj row = Row(rows, index++, shade);
        // The id is copied into the handler, which runs long after this loop's reference is gone.
        OnTap(row, [this, id = board.id] { ShowLater(View::Leaderboard, id); });
        Label(Box("Name", row, {0, 0}, {0.62f, 1}, {28, 0}, {0, 0}), board.title.Shown(), 44, kInk);
        // The dash stays when the account has no score here; otherwise the text is the rank and
        // value, such as "#3   1200".
        std::string mine = "—";
        for (const Score& s : scores)
            if (s.userID == user_.id) mine = "#" + std::to_string(s.rank) + "   " + s.formattedValue;
        Label(Box("Mine", row, {0.62f, 0}, {1, 1}, {0, 0}, {-28, 0}), mine, 44, kMuted,
              TextAnchor::MiddleRight);
    }
}

void LocalOnlineService::FillLeaderboard(Obj rows, const ScreenData& data) {
    if (data.scores.empty()) return Message(rows, Say("No scores yet"));
    int index = 0;
    for (const Score& s : data.scores) {
        // The player's own line below the top ones stands apart.
        if (index == kTableRows) {
            // With eleven scores the first ten fill rows 0 to 9, the gap takes row 10 and the last
            // score row 11. Since the gap advances index too, the test holds only once.
            Label(Box("Gap", Row(rows, index++, Color{0, 0, 0, 0}), {0, 0}, {1, 1}), "…", 48, kMuted,
                  TextAnchor::MiddleCenter);
        }
        const bool mine = s.userID == user_.id;
        Obj row = Row(rows, index++, mine ? kMine : Color{1, 1, 1, 1});
        // The id stands in for the name when no profile came back for it.
        std::string name = s.userID;
        for (const UserProfile& p : data.profiles)
            if (p.id == s.userID) name = p.userName;
        if (mine) name += std::string(" (") + Say("You") + ")";
        Label(Box("Rank", row, {0, 0}, {0, 1}, {20, 0}, {150, 0}), std::to_string(s.rank), 46, kMuted,
              TextAnchor::MiddleCenter);
        Label(Box("Name", row, {0, 0}, {0.7f, 1}, {170, 0}, {0, 0}), name, 44, kInk);
        Label(Box("Score", row, {0.7f, 0}, {1, 1}, {0, 0}, {-28, 0}), s.formattedValue, 46, kInk,
              TextAnchor::MiddleRight);
    }
}

void LocalOnlineService::FillAchievements(Obj rows, const ScreenData& data) {
    int index = 0;
    // Goes through the definitions, not the stored states, so achievements without any progress
    // are listed too.
    for (const ServiceAchievement& a : definitions_.achievements) {
        AchievementState state;
        for (const AchievementState& s : data.achievements)
            if (s.id == a.id) state = s;
        const bool unlocked = state.unlockedAt != 0;
        // Not made by Row, because these rows are 1.6 times as high to fit a title over a
        // description. Row 1 runs from -358.4 to -187.2.
        Obj row = Box("Row", rows, {0, 1}, {1, 1}, {24, -(index + 1) * 1.6f * kRowHeight},
                      {-24, -index * 1.6f * kRowHeight - 8});
        ++index;
        Fill(row, unlocked ? kMine : Color{1, 1, 1, 1});
        Label(Box("Title", row, {0, 0.5f}, {0.7f, 1}, {28, 0}, {0, -8}), a.title.Shown(), 46, kInk);
        Label(Box("Description", row, {0, 0}, {0.7f, 0.5f}, {28, 8}, {0, 0}), a.description.Shown(), 34,
              kMuted);
        // The unlock date wins over the percentage, and the fraction is cut, not rounded: 99.9
        // shows as 99%.
        std::string status = unlocked            ? std::string(Say("Unlocked")) + "\n" + Day(state.unlockedAt)
                             : state.percent > 0 ? std::to_string(static_cast<int>(state.percent)) + "%"
                                                 : Say("Locked");
        Label(Box("State", row, {0.7f, 0}, {1, 1}, {0, 0}, {-28, 0}), status, 38, unlocked ? kHeader : kMuted,
              TextAnchor::MiddleRight);
    }
}

}  // namespace fourteen
