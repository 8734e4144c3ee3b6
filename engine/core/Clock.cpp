/*
 * Holds UTC as a base moment plus the unscaled seconds ticked since, and converts tick counts to
 * calendar fields and back. Set replaces both parts, Advance moves only the base and Tick only the
 * elapsed seconds. The date getters divide ticks into whole days and pass the day count through
 * CivilFromDays, while FromYmd goes the other way through DaysFromCivil; both must agree that day
 * 0 is 0001-01-01.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace vl {
namespace {

DateTime WallClock() {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return {DateTime::kUnixEpochTicks + ns / 100};
}

struct ClockState {
    DateTime base = WallClock();
    double elapsed = 0.0;  // unscaled seconds since base
};

ClockState& C() {
    static ClockState c;
    return c;
}

// Days since 0001-01-01 to the civil date, proleptic Gregorian.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March so that the leap day falls at a year's end; January and
    // February belong to the year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080, which gives 0 days since 1970 and a result of 719162.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysSince1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return daysSince1970 + 719162;  // 0001-01-01 .. 1970-01-01
}

void CivilFromDays(std::int64_t days0001, int& y, int& m, int& d) {
    // The net shift is 306 days, the distance from 1 March of year 0 to day 0.
    std::int64_t z = days0001 - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

DateTime DateTime::UtcNow() { return Clock::UtcNow(); }

DateTime DateTime::FromYmd(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t days = DaysFromCivil(year, month, day);
    return {days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
            minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond};
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::kTicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::kTicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::kTicksPerDay, y, m, d);
    return d;
}
int DateTime::DayOfYear() const {
    std::int64_t days = ticks / TimeSpan::kTicksPerDay;
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1)) + 1;
}
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks / TimeSpan::kTicksPerDay + 1) % 7);
}

std::string DateTime::ToIsoString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buf;
}

namespace Clock {

DateTime UtcNow() {
    auto& c = C();
    // Rounds the whole sum since base and not each frame's share, so rounding to ticks does not
    // pile up.
    return {c.base.ticks + static_cast<std::int64_t>(std::llround(c.elapsed * TimeSpan::kTicksPerSecond))};
}

std::int64_t UnixSeconds() { return UtcNow().ToUnixSeconds(); }

void Set(DateTime now) {
    C().base = now;
    // Without this, seconds already ticked would be added on top of the new moment.
    C().elapsed = 0.0;
}

void Advance(TimeSpan by) { C().base.ticks += by.ticks; }

void ResetToWallClock() { Set(WallClock()); }

void Tick(double seconds) { C().elapsed += seconds; }

}  // namespace Clock
}  // namespace vl
