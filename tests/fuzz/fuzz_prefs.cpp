// The preference store's reader: any bytes as prefs.json open without a crash, the store then
// writes and reads back what it holds.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs.h"
#include "tests/fuzz/fuzz_common.h"

using namespace fourteen;

// Opens the input as a store, writes it back and compares two values through a second Prefs, so
// the check goes by the disk and not by memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Prepare();
    // The process id keeps fuzzers running side by side out of each other's folder.
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fourteen-fuzz-prefs-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.json", std::ios::binary) << fuzz::Text(data, size);
    Prefs prefs;
    if (!prefs.Open(dir)) fuzz::Fault("the store did not open");
    const int coin = prefs.GetInt("Coin");
    const std::string player = prefs.GetString("Player");
    // Coin is set to its own reading, whatever the input held, while Player is left alone and must
    // survive the rewrite untouched.
    prefs.SetInt("Coin", coin);
    prefs.Save();
    if (!prefs.Flush()) fuzz::Fault("the store could not be written back: " + prefs.WriteError());
    Prefs again;
    again.Open(dir);
    if (again.GetInt("Coin") != coin || again.GetString("Player") != player)
        fuzz::Fault("the store did not read back");
    std::filesystem::remove_all(dir);
    return 0;
}
