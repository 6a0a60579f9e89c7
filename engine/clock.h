#pragma once
// The device's clock and language, as the game sees them. Game code asks DeviceClock() and never the
// system, so tests and scripts can set or shift the time.
#include <cstdint>
#include <string>

namespace fourteen {

// A local wall-clock time; month and day count from 1.
struct LocalDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// Calendar arithmetic on wall-clock times, without time zones or daylight saving: seconds since
// 1970-01-01 00:00:00 of the same calendar. Out-of-range fields carry over (month 13 is January of
// the next year, second -1 the last second of the previous minute).
std::int64_t CivilSeconds(const LocalDateTime& t);
LocalDateTime FromCivilSeconds(std::int64_t seconds);
LocalDateTime AddSeconds(const LocalDateTime& t, std::int64_t seconds);
// A date of the calendar's years 1 to 9999 with every field in its range (no carrying needed).
// Times outside those years are held at their ends by FromCivilSeconds.
bool IsCalendarDate(const LocalDateTime& t);

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    virtual std::int64_t UnixSeconds() const = 0;
};

// The operating system's clock, in the machine's local time zone.
class SystemClock : public Clock {
  public:
    LocalDateTime Now() const override;
    std::int64_t UnixSeconds() const override;
};

// A clock that moves only when told, in a fixed zone `utcOffsetSeconds` east of UTC.
class TestClock : public Clock {
  public:
    explicit TestClock(const LocalDateTime& start = {2024, 1, 1, 12, 0, 0}, int utcOffsetSeconds = 0)
        : local_(CivilSeconds(start)), utcOffset_(utcOffsetSeconds) {}
    LocalDateTime Now() const override { return FromCivilSeconds(local_); }
    std::int64_t UnixSeconds() const override { return local_ - utcOffset_; }
    void set(const LocalDateTime& t) { local_ = CivilSeconds(t); }
    void advance(std::int64_t seconds) { local_ += seconds; }

  private:
    std::int64_t local_ = 0;
    int utcOffset_ = 0;
};

// Another clock moved by an offset, as when the player sets the device clock forward.
class ShiftedClock : public Clock {
  public:
    explicit ShiftedClock(const Clock& base) : base_(base) {}
    LocalDateTime Now() const override { return AddSeconds(base_.Now(), offset_); }
    std::int64_t UnixSeconds() const override { return base_.UnixSeconds() + offset_; }
    void Shift(std::int64_t seconds) { offset_ += seconds; }
    std::int64_t Offset() const { return offset_; }

  private:
    const Clock& base_;
    std::int64_t offset_ = 0;
};

// The engine-wide clock: the system clock unless a test or tool put another in place. The clock
// given must outlive its use; nullptr brings the system clock back.
Clock& DeviceClock();
void SetDeviceClock(Clock* clock);

// "ru" when the first set of LC_ALL, LC_MESSAGES and LANG starts with "ru", else "en".
std::string DeviceLanguage();

}  // namespace fourteen
