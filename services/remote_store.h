#pragma once
// The store on the game's server (fourteen-server), over HTTP(S): the device's token is kept in
// the save folder (owner-only), made by the first sign-in, which makes the account too, or by a
// link code from another device of the account. Runs on the service's worker thread only.
//
// Requests time out; a request the server never received (no connection) or refused as busy is
// tried again with growing waits, a few times; a commit that may have reached the server is never
// sent twice (a second copy would be a conflict with itself).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "services/service_store.h"

namespace httplib {
class Client;
}

namespace fourteen {

struct RemoteSettings {
    std::string url;                  // https://HOST:PORT, or http:// on this machine
    std::filesystem::path caFile;     // certificates to trust besides the system's; empty: the system's
    std::filesystem::path tokenFile;  // in the save folder
    std::string linkCode;             // joins that account on the first sign-in of this device
    std::chrono::milliseconds connectTimeout{2000};
    std::chrono::milliseconds answerTimeout{8000};
    int attempts = 3;
    std::chrono::milliseconds firstRetry{250};
};

class RemoteStore : public ServiceStore {
  public:
    explicit RemoteStore(RemoteSettings settings);
    ~RemoteStore() override;
    // Asked between tries: true stops them (the service is ending).
    void SetStop(std::function<bool()> stop) { stop_ = std::move(stop); }

    // A service address the client accepts: https://HOST[:PORT], or http:// to 127.0.0.1, ::1 or
    // localhost (nothing unencrypted leaves the machine).
    static bool AcceptedUrl(const std::string& url, std::string* why);

    std::optional<StoredAccount> SignIn(const std::string& name, std::int64_t now) override;
    std::optional<OpenedSave> Open(const std::string& account, const std::string& name,
                                   std::int64_t now) override;
    bool Resolve(const std::string& account, const std::string& name, std::int64_t conflictVersion,
                 bool conflictChosen) override;
    std::optional<Bytes> Read(const std::string& account, const std::string& name,
                              std::int64_t version) override;
    std::optional<SavedGameMetadata> Commit(const std::string& account, const SavedGameMetadata& base,
                                            const SavedGameMetadataUpdate& update, const Bytes& data,
                                            const std::string& device, std::int64_t now) override;
    bool ReportScore(const std::string& leaderboard, const std::string& account, std::int64_t value,
                     std::int64_t now) override;
    std::optional<std::vector<Score>> Scores(const std::string& leaderboard, const std::string& account,
                                             int limit) override;
    std::optional<std::vector<UserProfile>> Profiles(const std::vector<std::string>& ids) override;
    bool ReportProgress(const std::string& achievement, const std::string& account, double percent,
                        std::int64_t now) override;
    std::optional<std::vector<AchievementState>> Achievements(const std::string& account) override;
    bool LinksDevices() const override { return true; }
    // A one-time code for another device to join this account, and until when it is valid.
    std::optional<DeviceLinkCode> NewLinkCode() override;

    std::string Error() const override { return error_; }
    bool Busy() const override { return busy_; }
    bool Missing() const override { return missing_; }

  private:
    struct Answer {
        int status = 0;  // 0: no answer
        std::string body;
    };
    // One request, tried again while it surely did not reach the server (or found it busy).
    Answer Send(const std::string& method, const std::string& path, const std::string& body,
                const std::string& type, bool repeatable);
    // The answer's JSON record, or none with the failure noted.
    template <class T>
    std::optional<T> Expect(const Answer& answer, int status = 200);
    bool Refused(const Answer& answer);
    std::optional<std::string> StoredToken() const;
    bool KeepToken(const std::string& token);

    RemoteSettings settings_;
    std::function<bool()> stop_;
    std::unique_ptr<httplib::Client> http_;
    std::string token_;
    std::string error_;
    bool busy_ = false;
    bool missing_ = false;
};

}  // namespace fourteen
