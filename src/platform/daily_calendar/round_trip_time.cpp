/*
 * Turns a WallTime into the text stored for a claim, and back, with the <chrono> calendar doing
 * the date arithmetic. The text holds local time plus its offset, so the formatter adds the offset
 * to the UTC seconds and the parser subtracts it again. The parser goes by fixed positions and
 * gives up at the first mismatch.
 */
#include <chrono>
#include <cstdio>

#include "platform/daily_calendar.h"

namespace rw {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Takes exactly `count` digits, so signs and spaces fail. The length test comes first, so a short
// text is refused, not read past its end. After a failure `value` may hold a partial number.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::string FormatRoundTripTime(const WallTime& time) {
  using namespace std::chrono;
  const std::int64_t local = time.unixSeconds + time.utcOffsetSeconds;
  // The offset is already in `local`; passing zero keeps it from being counted twice.
  const std::int64_t day = WallTime{local, 0}.LocalDay();
  const std::int64_t secondOfDay = local - day * kSecondsPerDay;
  const year_month_day date{sys_days{days{day}}};
  const int offsetMinutes = time.utcOffsetSeconds / 60;
  // The sign is printed on its own, so the parts must not be negative: -12600 seconds are -210
  // minutes, printed as "-03:30".
  const int absoluteMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.0000000%c%02d:%02d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(secondOfDay / 3600),
                static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60),
                offsetMinutes < 0 ? '-' : '+', absoluteMinutes / 60, absoluteMinutes % 60);
  return text;
}

std::optional<WallTime> ParseRoundTripTime(std::string_view text) {
  using namespace std::chrono;
  int year = 0, month = 0, dayOfMonth = 0, hour = 0, minute = 0, second = 0;
  // The size test must stay ahead of the separators, which are indexed directly. 19 characters
  // reach to the end of the seconds.
  if (!ReadDigits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' ||
      !ReadDigits(text, 5, 2, month) || text[7] != '-' || !ReadDigits(text, 8, 2, dayOfMonth) ||
      text[10] != 'T' || !ReadDigits(text, 11, 2, hour) || text[13] != ':' ||
      !ReadDigits(text, 14, 2, minute) || text[16] != ':' || !ReadDigits(text, 17, 2, second)) {
    return std::nullopt;
  }
  std::size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    // The fraction is checked for length and then dropped, as the result holds whole seconds.
    std::size_t digits = 0;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) ++digits;
    if (digits < 1 || digits > 7) return std::nullopt;
  }
  int offsetSeconds = 0;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int offsetHours = 0, offsetMinutes = 0;
    if (!ReadDigits(text, at + 1, 2, offsetHours) || at + 3 >= text.size() || text[at + 3] != ':' ||
        !ReadDigits(text, at + 4, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59) {
      return std::nullopt;
    }
    offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (text[at] == '-' ? -1 : 1);
    // Sign, two hour digits, colon and two minute digits.
    at += 6;
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                            std::chrono::day{unsigned(dayOfMonth)}};
  // `ok()` knows month lengths and leap years, so 2026-02-30 is refused before it is turned into a
  // day count.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const std::int64_t local =
      std::int64_t{sys_days{date}.time_since_epoch().count()} * kSecondsPerDay + hour * 3600 +
      minute * 60 + second;
  // 01:47:09+01:00 has an offset of 3600 seconds, so the instant is 00:47:09 UTC.
  return WallTime{local - offsetSeconds, offsetSeconds};
}

}  // namespace rw
