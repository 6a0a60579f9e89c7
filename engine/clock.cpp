#include "engine/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace fourteen {
namespace {

Clock* installed = nullptr;

constexpr std::int64_t kSecondsPerDay = 86400;

// Floor division, so times before 1970 land on the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The calendar's reach: years 1 to 9999. Times from outside (a database, a stored record) beyond it
// are held at its ends, so no sum of days or seconds can overflow.
constexpr std::int64_t kMinYear = 1, kMaxYear = 9999;
constexpr std::int64_t kMinSeconds = -62135596800;  // 0001-01-01 00:00:00
constexpr std::int64_t kMaxSeconds = 253402300799;  // 9999-12-31 23:59:59

std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

std::int64_t CivilSeconds(const LocalDateTime& t) {
    using namespace std::chrono;
    // Months carry into years first; days, hours, minutes and seconds then add up freely.
    const std::int64_t months = std::int64_t{t.year} * 12 + (std::int64_t{t.month} - 1);
    const std::int64_t years = Clamp(FloorDiv(months, 12), kMinYear - 1, kMaxYear + 1);
    const auto firstOfMonth =
        year(static_cast<int>(years)) / month(static_cast<unsigned>(months - years * 12 + 1)) / 1;
    const std::int64_t days = sys_days(firstOfMonth).time_since_epoch().count() + (std::int64_t{t.day} - 1);
    return days * kSecondsPerDay + std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 + t.second;
}

bool IsCalendarDate(const LocalDateTime& t) {
    if (t.year < kMinYear || t.year > kMaxYear) return false;
    return FromCivilSeconds(CivilSeconds(t)) == t;
}

LocalDateTime FromCivilSeconds(std::int64_t unclamped) {
    using namespace std::chrono;
    const std::int64_t seconds = Clamp(unclamped, kMinSeconds, kMaxSeconds);
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t inDay = seconds - days * kSecondsPerDay;
    const year_month_day date{sys_days(std::chrono::days(days))};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(inDay / 3600),
            static_cast<int>(inDay / 60 % 60),
            static_cast<int>(inDay % 60)};
}

LocalDateTime AddSeconds(const LocalDateTime& t, std::int64_t seconds) {
    // Both are within the calendar's reach or held at its ends first: the sum cannot overflow.
    return FromCivilSeconds(Clamp(CivilSeconds(t), kMinSeconds, kMaxSeconds) +
                            Clamp(seconds, 2 * kMinSeconds, 2 * kMaxSeconds));
}

LocalDateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            // A leap second shows as :60; the game's dates have no room for it.
            local.tm_sec > 59 ? 59 : local.tm_sec};
}

std::int64_t SystemClock::UnixSeconds() const { return static_cast<std::int64_t>(std::time(nullptr)); }

Clock& DeviceClock() {
    static SystemClock system;
    return installed ? *installed : system;
}

void SetDeviceClock(Clock* clock) { installed = clock; }

std::string DeviceLanguage() {
    // Same precedence as the C library's message catalogues; an empty variable counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        return std::string_view(value).starts_with("ru") ? "ru" : "en";
    }
    return "en";
}

}  // namespace fourteen
