#pragma once
// Reading a built-in data table (a JSON resource) into its record.
#include <string>

#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace fourteen {

// Reads the table `name` into `out`; a missing or unreadable table is logged as a data error and
// leaves `out` as it was.
template <class T>
bool LoadDataTable(const std::string& name, T& out) {
    auto text = Resources::Text(name);
    if (!text) {
        Log::Error("the built-in table " + name + " is missing");
        return false;
    }
    auto r = FromJson<T>(*text);
    if (!r.ok()) {
        Log::Error(name + ": " + r.error());
        return false;
    }
    out = std::move(r.value());
    return true;
}

}  // namespace fourteen
