// Every built-in data table's reader, and the data check that runs at start: the first byte picks
// the table, the rest is its text. Reading gives a record or an error, never a crash.
#include "app/data_check.h"
#include "board/grid_records.h"
#include "online/gpgs_ids.h"
#include "progression/qv_adven.h"
#include "services/service_definitions.h"
#include "tests/fuzz/fuzz_common.h"
#include "ui/qv_text_game.h"
#include "ui/shop_data.h"

using namespace fourteen;

namespace {
template <class T>
void Read(const std::string& text) {
    T record{};
    std::string error;
    if (!FromJsonOverwrite(text, record, &error) && error.empty())
        fuzz::Fault("a failed read that says nothing");
    // What was read writes out as JSON that reads back the same.
    if (error.empty()) {
        T again{};
        if (!FromJsonOverwrite(ToJson(record), again, &error) || ToJson(again) != ToJson(record))
            fuzz::Fault("a table that does not read back: " + error);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Prepare();
    if (size == 0) return 0;
    const std::string text = fuzz::Text(data + 1, size - 1);
    // The corpus names each input's table by its first character: '0' the layouts, '1' the arcade
    // levels, '2' a language, '3' the online service's identifiers, '4' its definitions, '5' the
    // price list.
    switch (data[0] % 6) {  // '0' is 48
        case 0:
            Read<CreatGrid>(text);
            break;
        case 1:
            Read<QV_Adven::CreatAdven>(text);
            break;
        case 2:
            Read<QV_TextGame::Create>(text);
            break;
        case 3:
            Read<GPGSIds>(text);
            break;
        case 4:
            Read<ServiceDefinitions>(text);
            break;
        default:
            Read<SkinList>(text);
            break;
    }
    return 0;
}
