/*
 * Formats a count of microseconds since the Unix epoch as UTC ISO 8601 text. The count is split
 * into whole days, which civilFromDays turns into a calendar date. The seconds left in the day
 * become the time. The microsecond remainder is appended only when it is nonzero. getTime supplies
 * the platform's wall clock.
 */
#include "impexp/importexport/UTCTimeGetter.h"

#include <cstdio>

#include "platform/Time.h"

namespace impexp {

namespace {

struct CivilDate {
  int64_t year;
  unsigned month;
  unsigned day;
};

// The proleptic Gregorian date of a day count since 1970-01-01.
CivilDate civilFromDays(int64_t days) {
  // Shifts the count so that each computed year starts in March and the leap day falls last.
  // Worked example for day 0: era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and
  // shiftedMonth 10 give month 1, day 1 and year 369 + 1600 + 1 = 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace

std::string UTCTimeGetter::format(uint64_t microseconds) {
  const uint64_t seconds = microseconds / 1'000'000;
  const auto fraction = static_cast<unsigned>(microseconds % 1'000'000);
  const uint64_t secondOfDay = seconds % 86'400;
  const CivilDate date = civilFromDays(static_cast<int64_t>(seconds / 86'400));
  char text[48];
  int length =
      std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02u:%02u:%02u", static_cast<long long>(date.year),
                    date.month, date.day, static_cast<unsigned>(secondOfDay / 3600),
                    static_cast<unsigned>(secondOfDay / 60 % 60), static_cast<unsigned>(secondOfDay % 60));
  // A zero remainder leaves no fraction. For example, 90,061,000,001 gives
  // "1970-01-02T01:01:01.000001".
  if (fraction != 0)
    length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), ".%06u", fraction);
  return std::string(text, static_cast<size_t>(length));
}

// Cut, not rounded, to whole microseconds.
std::string UTCTimeGetter::getTime() const { return format(qvapal_getWallClockNs() / 1000); }

}  // namespace impexp
