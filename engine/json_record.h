#pragma once
// Plain records to compact JSON and back. One line declares a record's fields:
//
//     struct Date { int year = 0; int month = 0; int day = 0; };
//     FOURTEEN_RECORD(Date, year, month, day)
//
// at namespace scope, in the record's namespace (a record nested in a class is named with its owner:
// FOURTEEN_RECORD(Owner::Inner, ...)). Keys are the field names in the order given; enumerations
// are written as their integers, std::vector as arrays, nested records as objects. Fields may be
// bool, any integer, float, double, std::string, enumerations, records and vectors of those.
//
// Reading sets only the fields whose keys are present, so absent keys keep what the record had; a
// key of the wrong type, a number out of range or malformed text is an error value, never an
// exception. Keys the record does not know are ignored. Floats are written in their shortest form
// that reads back to the same float; a NaN or infinity has no JSON form and is written as null.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json_depth.h"

namespace fourteen {

// A read record, or why it could not be read.
template <class T>
class Result {
  public:
    static Result Ok(T value) {
        Result r;
        r.value_ = std::move(value);
        r.ok_ = true;
        return r;
    }
    static Result Fail(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }
    bool ok() const { return ok_; }
    // After an error: a default-constructed record.
    const T& value() const { return value_; }
    T& value() { return value_; }
    const std::string& error() const { return error_; }

  private:
    Result() = default;
    T value_{};
    std::string error_;
    bool ok_ = false;
};

// The double whose shortest decimal text reads back as `v`, so 0.1f is written as 0.1 rather than
// as 0.10000000149011612.
inline double FloatToJsonNumber(float v) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, v);
    double shortest = 0;
    if (written.ec != std::errc{}) return v;
    const auto read = std::from_chars(text, written.ptr, shortest);
    return read.ec == std::errc{} && static_cast<float>(shortest) == v ? shortest : static_cast<double>(v);
}

namespace record_detail {

using Json = nlohmann::ordered_json;

// A reading error: where, as a key path ("date.month", "quests[2].Task"), and what went wrong.
class ReadError : public std::runtime_error {
  public:
    ReadError(std::string path, std::string problem)
        : std::runtime_error(path.empty() ? problem : "key '" + path + "': " + problem),
          path_(std::move(path)),
          problem_(std::move(problem)) {}
    // The same error seen from the record that holds `outer`.
    ReadError Within(const std::string& outer) const {
        const bool index = !path_.empty() && path_.front() == '[';
        return {path_.empty() || index ? outer + path_ : outer + "." + path_, problem_};
    }

  private:
    std::string path_;
    std::string problem_;
};

// While a lenient read runs: where the reader is ("TaskQuest.QuestP[1]") and what it passed over.
struct Lenient {
    std::string path;
    std::vector<std::string> problems;
};
inline thread_local Lenient* lenient = nullptr;

// Appends a key or an index to the lenient path for as long as it lives.
class PathStep {
  public:
    explicit PathStep(std::string_view step) {
        if (!lenient) return;
        size_ = lenient->path.size();
        if (!lenient->path.empty() && step.front() != '[') lenient->path += '.';
        lenient->path += step;
    }
    ~PathStep() {
        if (lenient) lenient->path.resize(size_);
    }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

  private:
    std::size_t size_ = 0;
};

inline void PassOver(const std::exception& e) {
    lenient->problems.push_back((lenient->path.empty() ? std::string() : "key '" + lenient->path + "': ") +
                                e.what());
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
Json ToValue(const T& v) {
    if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(FloatToJsonNumber(v));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (IsVector<T>::value) {
        Json items = Json::array();
        for (const auto& item : v) items.push_back(ToValue(item));
        return items;
    } else {
        Json object;
        to_json(object, v);  // the record's own, found by argument-dependent lookup
        return object;
    }
}

template <class T>
void ReadInteger(const Json& j, T& out) {
    if (!j.is_number_integer()) throw ReadError({}, "expected integer");
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (!std::in_range<T>(v)) throw ReadError({}, "integer out of range");
        out = static_cast<T>(v);
    } else {
        const auto v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) throw ReadError({}, "integer out of range");
        out = static_cast<T>(v);
    }
}

template <class T>
void ReadFloating(const Json& j, T& out) {
    if (!j.is_number()) throw ReadError({}, "expected number");
    const auto v = j.get<double>();
    if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
        throw ReadError({}, "number out of range");
    out = static_cast<T>(v);
}

template <class T>
void ReadValue(const Json& j, T& out);

template <class T>
void ReadVector(const Json& j, T& out) {
    if (!j.is_array()) throw ReadError({}, "expected array");
    T items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        typename T::value_type item{};
        const std::string index = "[" + std::to_string(i) + "]";
        try {
            const PathStep step(index);
            ReadValue(j[i], item);
        } catch (const ReadError& e) {
            if (!lenient) throw e.Within(index);
            const PathStep step(index);
            PassOver(e);  // a lenient read leaves the entry out
            continue;
        }
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

inline void ExpectObject(const Json& j) {
    if (!j.is_object()) throw ReadError({}, "expected object");
}

template <class T>
void ReadValue(const Json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) throw ReadError({}, "expected boolean");
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(j, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        ReadFloating(j, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) throw ReadError({}, "expected string");
        out = j.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        ReadVector(j, out);
    } else {
        ExpectObject(j);
        from_json(j, out);  // the record's own, found by argument-dependent lookup
    }
}

template <class T>
void WriteField(Json& j, const char* key, const T& field) {
    j[key] = ToValue(field);
}

template <class T>
void ReadField(const Json& j, const char* key, T& field) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    const PathStep step(key);
    try {
        ReadValue(*it, field);
    } catch (const ReadError& e) {
        if (!lenient) throw e.Within(key);
        PassOver(e);  // a lenient read keeps the field as it was
    }
}

// Drops the library's "[json.exception.parse_error.101] parse error at line 1, column 5: " lead-in;
// the caller states the byte itself.
inline std::string ParseProblem(std::string_view what) {
    if (const auto end = what.find("] "); what.starts_with("[json.exception.") && end != what.npos)
        what.remove_prefix(end + 2);
    if (const auto colon = what.find(": "); what.starts_with("parse error") && colon != what.npos)
        what.remove_prefix(colon + 2);
    return std::string(what);
}

inline bool Parse(std::string_view text, Json& out, std::string& error) {
    if (const std::size_t at = JsonTooDeepAt(text); at != std::string_view::npos) {
        error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
                std::to_string(at);
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        error = "JSON parse error at byte " + std::to_string(e.byte) + ": " + ParseProblem(e.what());
    } catch (const Json::exception& e) {
        error = "JSON parse error: " + ParseProblem(e.what());
    }
    return false;
}

}  // namespace record_detail

namespace record_detail {
// The text that ToValue(v).dump() gives, written straight into `out`: the game stores a record and
// the board after every settled move, and building the JSON tree first cost most of that.
inline std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

inline void WriteString(std::string& out, const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) {
            out += Dump(Json(s));  // escapes and UTF-8 checks as the library does them
            return;
        }
    out += '"';
    out += s;
    out += '"';
}

template <class T>
void Write(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        out += std::to_string(+static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(+v);
    } else if constexpr (std::is_floating_point_v<T>) {
        out += Dump(ToValue(v));  // the library's shortest form of the number
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteString(out, v);
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            Write(out, v[i]);
        }
        out += ']';
    } else if constexpr (requires { write_json(out, v); }) {
        write_json(out, v);  // the record's own, found by argument-dependent lookup
    } else {
        out += Dump(ToValue(v));
    }
}

template <class T>
void PrintField(std::string& out, bool& first, const char* key, const T& field) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += key;  // a field name: nothing to escape
    out += "\":";
    Write(out, field);
}
}  // namespace record_detail

// Compact JSON text of a record (or of a vector of records). Text fields that are not valid UTF-8
// are written with replacement characters, not thrown on.
template <class T>
std::string ToJson(const T& record) {
    std::string out;
    out.reserve(256);
    record_detail::Write(out, record);
    return out;
}

// Reads `text` over `record`: present keys replace fields, absent keys leave them. On an error the
// record is left exactly as it was and `error` (when given) says what was wrong.
template <class T>
bool FromJsonOverwrite(std::string_view text, T& record, std::string* error) {
    std::string why;
    try {
        record_detail::Json json;
        if (record_detail::Parse(text, json, why)) {
            T read = record;
            record_detail::ReadValue(json, read);
            record = std::move(read);
            return true;
        }
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "unexpected error while reading JSON";
    }
    if (error) *error = why;
    return false;
}

// Reads `text` over `record` field by field: a field (or list entry) that cannot be read keeps its
// value (is left out) and is described in `problems`; the rest is read. Fails, leaving the record
// as it was, only when the text is no JSON or not of the record's shape at the top.
template <class T>
bool FromJsonLenient(std::string_view text, T& record, std::vector<std::string>& problems,
                     std::string* error) {
    record_detail::Lenient state;
    record_detail::Lenient* const outer = record_detail::lenient;
    record_detail::lenient = &state;
    std::string why;
    bool ok = false;
    try {
        record_detail::Json json;
        if (record_detail::Parse(text, json, why)) {
            T read = record;
            record_detail::ReadValue(json, read);
            record = std::move(read);
            ok = true;
        }
    } catch (const std::exception& e) {
        why = e.what();
    }
    record_detail::lenient = outer;
    if (ok)
        problems = std::move(state.problems);
    else if (error)
        *error = why;
    return ok;
}

// A record read from `text` over a default-constructed one.
template <class T>
Result<T> FromJson(std::string_view text) {
    T record{};
    std::string error;
    if (!FromJsonOverwrite(text, record, &error)) return Result<T>::Fail(std::move(error));
    return Result<T>::Ok(std::move(record));
}

}  // namespace fourteen

// Defines to_json and from_json for a record and its fields (up to 64), in the enclosing namespace.
#define FOURTEEN_RECORD(Type, ...)                                                               \
    [[maybe_unused]] inline void to_json(::nlohmann::ordered_json& json, const Type& record) {   \
        json = ::nlohmann::ordered_json::object();                                               \
        FOURTEEN_RECORD_FOR_EACH(FOURTEEN_RECORD_WRITE, __VA_ARGS__)                             \
    }                                                                                            \
    [[maybe_unused]] inline void from_json(const ::nlohmann::ordered_json& json, Type& record) { \
        ::fourteen::record_detail::ExpectObject(json);                                           \
        FOURTEEN_RECORD_FOR_EACH(FOURTEEN_RECORD_READ, __VA_ARGS__)                              \
    }                                                                                            \
    [[maybe_unused]] inline void write_json(std::string& out, const Type& record) {              \
        bool first = true;                                                                       \
        out += '{';                                                                              \
        FOURTEEN_RECORD_FOR_EACH(FOURTEEN_RECORD_PRINT, __VA_ARGS__)                             \
        out += '}';                                                                              \
    }

#define FOURTEEN_RECORD_WRITE(field) ::fourteen::record_detail::WriteField(json, #field, record.field);
#define FOURTEEN_RECORD_READ(field) ::fourteen::record_detail::ReadField(json, #field, record.field);
#define FOURTEEN_RECORD_PRINT(field) ::fourteen::record_detail::PrintField(out, first, #field, record.field);

// FOURTEEN_RECORD_FOR_EACH(f, a, b, c) expands to f(a) f(b) f(c).
#define FOURTEEN_RECORD_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17,     \
                             _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, \
                             _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, \
                             _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64,      \
                             NAME, ...)                                                                      \
    NAME
#define FOURTEEN_RECORD_FOR_EACH(f, ...)                                                                \
    FOURTEEN_RECORD_PICK(                                                                               \
        __VA_ARGS__, FOURTEEN_RECORD_EACH64, FOURTEEN_RECORD_EACH63, FOURTEEN_RECORD_EACH62,            \
        FOURTEEN_RECORD_EACH61, FOURTEEN_RECORD_EACH60, FOURTEEN_RECORD_EACH59, FOURTEEN_RECORD_EACH58, \
        FOURTEEN_RECORD_EACH57, FOURTEEN_RECORD_EACH56, FOURTEEN_RECORD_EACH55, FOURTEEN_RECORD_EACH54, \
        FOURTEEN_RECORD_EACH53, FOURTEEN_RECORD_EACH52, FOURTEEN_RECORD_EACH51, FOURTEEN_RECORD_EACH50, \
        FOURTEEN_RECORD_EACH49, FOURTEEN_RECORD_EACH48, FOURTEEN_RECORD_EACH47, FOURTEEN_RECORD_EACH46, \
        FOURTEEN_RECORD_EACH45, FOURTEEN_RECORD_EACH44, FOURTEEN_RECORD_EACH43, FOURTEEN_RECORD_EACH42, \
        FOURTEEN_RECORD_EACH41, FOURTEEN_RECORD_EACH40, FOURTEEN_RECORD_EACH39, FOURTEEN_RECORD_EACH38, \
        FOURTEEN_RECORD_EACH37, FOURTEEN_RECORD_EACH36, FOURTEEN_RECORD_EACH35, FOURTEEN_RECORD_EACH34, \
        FOURTEEN_RECORD_EACH33, FOURTEEN_RECORD_EACH32, FOURTEEN_RECORD_EACH31, FOURTEEN_RECORD_EACH30, \
        FOURTEEN_RECORD_EACH29, FOURTEEN_RECORD_EACH28, FOURTEEN_RECORD_EACH27, FOURTEEN_RECORD_EACH26, \
        FOURTEEN_RECORD_EACH25, FOURTEEN_RECORD_EACH24, FOURTEEN_RECORD_EACH23, FOURTEEN_RECORD_EACH22, \
        FOURTEEN_RECORD_EACH21, FOURTEEN_RECORD_EACH20, FOURTEEN_RECORD_EACH19, FOURTEEN_RECORD_EACH18, \
        FOURTEEN_RECORD_EACH17, FOURTEEN_RECORD_EACH16, FOURTEEN_RECORD_EACH15, FOURTEEN_RECORD_EACH14, \
        FOURTEEN_RECORD_EACH13, FOURTEEN_RECORD_EACH12, FOURTEEN_RECORD_EACH11, FOURTEEN_RECORD_EACH10, \
        FOURTEEN_RECORD_EACH9, FOURTEEN_RECORD_EACH8, FOURTEEN_RECORD_EACH7, FOURTEEN_RECORD_EACH6,     \
        FOURTEEN_RECORD_EACH5, FOURTEEN_RECORD_EACH4, FOURTEEN_RECORD_EACH3, FOURTEEN_RECORD_EACH2,     \
        FOURTEEN_RECORD_EACH1)                                                                          \
    (f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH1(f, x) f(x)
#define FOURTEEN_RECORD_EACH2(f, x, ...) f(x) FOURTEEN_RECORD_EACH1(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH3(f, x, ...) f(x) FOURTEEN_RECORD_EACH2(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH4(f, x, ...) f(x) FOURTEEN_RECORD_EACH3(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH5(f, x, ...) f(x) FOURTEEN_RECORD_EACH4(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH6(f, x, ...) f(x) FOURTEEN_RECORD_EACH5(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH7(f, x, ...) f(x) FOURTEEN_RECORD_EACH6(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH8(f, x, ...) f(x) FOURTEEN_RECORD_EACH7(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH9(f, x, ...) f(x) FOURTEEN_RECORD_EACH8(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH10(f, x, ...) f(x) FOURTEEN_RECORD_EACH9(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH11(f, x, ...) f(x) FOURTEEN_RECORD_EACH10(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH12(f, x, ...) f(x) FOURTEEN_RECORD_EACH11(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH13(f, x, ...) f(x) FOURTEEN_RECORD_EACH12(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH14(f, x, ...) f(x) FOURTEEN_RECORD_EACH13(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH15(f, x, ...) f(x) FOURTEEN_RECORD_EACH14(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH16(f, x, ...) f(x) FOURTEEN_RECORD_EACH15(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH17(f, x, ...) f(x) FOURTEEN_RECORD_EACH16(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH18(f, x, ...) f(x) FOURTEEN_RECORD_EACH17(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH19(f, x, ...) f(x) FOURTEEN_RECORD_EACH18(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH20(f, x, ...) f(x) FOURTEEN_RECORD_EACH19(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH21(f, x, ...) f(x) FOURTEEN_RECORD_EACH20(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH22(f, x, ...) f(x) FOURTEEN_RECORD_EACH21(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH23(f, x, ...) f(x) FOURTEEN_RECORD_EACH22(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH24(f, x, ...) f(x) FOURTEEN_RECORD_EACH23(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH25(f, x, ...) f(x) FOURTEEN_RECORD_EACH24(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH26(f, x, ...) f(x) FOURTEEN_RECORD_EACH25(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH27(f, x, ...) f(x) FOURTEEN_RECORD_EACH26(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH28(f, x, ...) f(x) FOURTEEN_RECORD_EACH27(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH29(f, x, ...) f(x) FOURTEEN_RECORD_EACH28(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH30(f, x, ...) f(x) FOURTEEN_RECORD_EACH29(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH31(f, x, ...) f(x) FOURTEEN_RECORD_EACH30(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH32(f, x, ...) f(x) FOURTEEN_RECORD_EACH31(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH33(f, x, ...) f(x) FOURTEEN_RECORD_EACH32(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH34(f, x, ...) f(x) FOURTEEN_RECORD_EACH33(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH35(f, x, ...) f(x) FOURTEEN_RECORD_EACH34(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH36(f, x, ...) f(x) FOURTEEN_RECORD_EACH35(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH37(f, x, ...) f(x) FOURTEEN_RECORD_EACH36(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH38(f, x, ...) f(x) FOURTEEN_RECORD_EACH37(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH39(f, x, ...) f(x) FOURTEEN_RECORD_EACH38(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH40(f, x, ...) f(x) FOURTEEN_RECORD_EACH39(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH41(f, x, ...) f(x) FOURTEEN_RECORD_EACH40(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH42(f, x, ...) f(x) FOURTEEN_RECORD_EACH41(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH43(f, x, ...) f(x) FOURTEEN_RECORD_EACH42(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH44(f, x, ...) f(x) FOURTEEN_RECORD_EACH43(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH45(f, x, ...) f(x) FOURTEEN_RECORD_EACH44(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH46(f, x, ...) f(x) FOURTEEN_RECORD_EACH45(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH47(f, x, ...) f(x) FOURTEEN_RECORD_EACH46(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH48(f, x, ...) f(x) FOURTEEN_RECORD_EACH47(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH49(f, x, ...) f(x) FOURTEEN_RECORD_EACH48(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH50(f, x, ...) f(x) FOURTEEN_RECORD_EACH49(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH51(f, x, ...) f(x) FOURTEEN_RECORD_EACH50(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH52(f, x, ...) f(x) FOURTEEN_RECORD_EACH51(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH53(f, x, ...) f(x) FOURTEEN_RECORD_EACH52(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH54(f, x, ...) f(x) FOURTEEN_RECORD_EACH53(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH55(f, x, ...) f(x) FOURTEEN_RECORD_EACH54(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH56(f, x, ...) f(x) FOURTEEN_RECORD_EACH55(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH57(f, x, ...) f(x) FOURTEEN_RECORD_EACH56(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH58(f, x, ...) f(x) FOURTEEN_RECORD_EACH57(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH59(f, x, ...) f(x) FOURTEEN_RECORD_EACH58(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH60(f, x, ...) f(x) FOURTEEN_RECORD_EACH59(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH61(f, x, ...) f(x) FOURTEEN_RECORD_EACH60(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH62(f, x, ...) f(x) FOURTEEN_RECORD_EACH61(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH63(f, x, ...) f(x) FOURTEEN_RECORD_EACH62(f, __VA_ARGS__)
#define FOURTEEN_RECORD_EACH64(f, x, ...) f(x) FOURTEEN_RECORD_EACH63(f, __VA_ARGS__)
