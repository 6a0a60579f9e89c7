#pragma once
// A PostgreSQL cluster of the test's own in a temporary folder, reached by its Unix socket there
// (so it never meets another cluster's port), started with Debian's initdb and pg_ctl. PostgreSQL
// refuses to run as root, so under root (as in CI) the folder is given to the postgres user and the
// cluster runs as that user.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fourteen::testing_server {

class PgCluster {
  public:
    PgCluster() : dir_(std::filesystem::temp_directory_path() / ("fourteen-pg-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Start();
    }

  private:
    void Start() {
        bin_ = Bin();
        if (bin_.empty()) return why_ = "no PostgreSQL server programs (tools/deps.sh installs them)", void();
        if (getuid() == 0) {
            const passwd* pg = getpwnam("postgres");
            if (!pg) return why_ = "no postgres user to run the cluster as", void();
            if (chown(dir_.c_str(), pg->pw_uid, pg->pw_gid) != 0)
                return why_ = "cannot give the folder away", void();
            as_ = "runuser -u postgres -- ";
        }
        const std::string data = (dir_ / "data").string();
        if (!Run(bin_ + "/initdb -D '" + data + "' -A trust -U postgres -E UTF8 --no-sync >'" +
                 (dir_ / "initdb.log").string() + "' 2>&1"))
            return why_ = "initdb failed (see " + (dir_ / "initdb.log").string() + ")", void();
        // No TCP, the socket in the folder; no fsync: the tests do not outlive a power cut.
        if (!Run(bin_ + "/pg_ctl -D '" + data + "' -w -t 60 -l '" + (dir_ / "server.log").string() +
                 "' -o \"-c listen_addresses='' -k '" + dir_.string() +
                 "' -F -c max_connections=200\" start >/dev/null"))
            return why_ = "pg_ctl could not start the cluster (see " + (dir_ / "server.log").string() + ")",
                   void();
        running_ = true;
    }

  public:
    ~PgCluster() {
        if (running_)
            Run(bin_ + "/pg_ctl -D '" + (dir_ / "data").string() + "' -m immediate stop >/dev/null 2>&1");
        std::filesystem::remove_all(dir_);
    }
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    bool Running() const { return running_; }
    const std::string& Why() const { return why_; }
    // A fresh database for one test, and its address.
    std::string NewDatabase() {
        const std::string name = "t" + std::to_string(databases_++);
        if (!Run(bin_ + "/createdb -h '" + dir_.string() + "' -U postgres " + name)) return "";
        return "postgresql:///" + name + "?host=" + dir_.string() + "&user=postgres";
    }

  private:
    static std::string Bin() {
        if (!std::filesystem::exists("/usr/lib/postgresql")) return "";
        for (const auto& v : std::filesystem::directory_iterator("/usr/lib/postgresql"))
            if (std::filesystem::exists(v.path() / "bin" / "pg_ctl")) return (v.path() / "bin").string();
        return "";
    }
    bool Run(const std::string& command) const { return std::system((as_ + command).c_str()) == 0; }

    std::filesystem::path dir_;
    std::string bin_, as_, why_;
    bool running_ = false;
    int databases_ = 0;
};

// The one cluster of this test program, started by the first test that needs it.
inline PgCluster& SharedCluster() {
    static PgCluster cluster;
    return cluster;
}

}  // namespace fourteen::testing_server
