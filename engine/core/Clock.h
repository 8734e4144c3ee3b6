#pragma once
// The UTC clock and date values. The clock starts at the wall clock (or a time the runner or a test
// sets) and then advances only with the engine's unscaled time, so runs are repeatable.
#include <cstdint>
#include <string>

namespace vl {

// A span of 100 ns ticks.
struct TimeSpan {
    std::int64_t ticks = 0;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    static TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * kTicksPerSecond)}; }
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    double TotalDays() const { return TotalSeconds() / 86400.0; }
    // Components, truncated toward zero as the usual time-span type does.
    int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    int Hours() const { return static_cast<int>((ticks / kTicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks / kTicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks / kTicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks / 10'000) % 1000); }
    friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.ticks + b.ticks}; }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.ticks - b.ticks}; }
    friend auto operator<=>(TimeSpan a, TimeSpan b) = default;
};

// A UTC moment: 100 ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian).
struct DateTime {
    std::int64_t ticks = 0;

    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
    static DateTime UtcNow();
    static DateTime FromUnixSeconds(std::int64_t s) {
        return {kUnixEpochTicks + s * TimeSpan::kTicksPerSecond};
    }
    static DateTime FromYmd(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    std::int64_t ToUnixSeconds() const { return (ticks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond; }
    std::int64_t Ticks() const { return ticks; }

    DateTime AddSeconds(double s) const { return {ticks + TimeSpan::FromSeconds(s).ticks}; }
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
    DateTime Date() const { return {ticks - ticks % TimeSpan::kTicksPerDay}; }  // midnight of the day
    TimeSpan TimeOfDay() const { return {ticks % TimeSpan::kTicksPerDay}; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    std::string ToIsoString() const;  // "2026-12-26T00:45:52Z"

    friend TimeSpan operator-(DateTime a, DateTime b) { return {a.ticks - b.ticks}; }
    friend DateTime operator+(DateTime a, TimeSpan b) { return {a.ticks + b.ticks}; }
    friend DateTime operator-(DateTime a, TimeSpan b) { return {a.ticks - b.ticks}; }
    friend auto operator<=>(DateTime a, DateTime b) = default;
};

namespace Clock {
DateTime UtcNow();
std::int64_t UnixSeconds();
void Set(DateTime now);     // from now on the clock runs from this moment
void Advance(TimeSpan by);  // moves the clock forward (a day, an hour) without running frames
void ResetToWallClock();
// Called by the frame loop with each frame's unscaled dt.
void Tick(double seconds);
}  // namespace Clock

}  // namespace vl
