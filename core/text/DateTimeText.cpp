/*
 * Turns the program's date values into texts with fixed patterns or in the user's locale. Each
 * formatter first splits the value with Split and, when that fails, answers with underscore
 * placeholders or "". The locale text copies the parts into a struct tm, lets timegm fill in the
 * weekday and the day of the year, and formats with strftime_l in a locale cached per thread. The
 * locale is rebuilt only when the environment variables it depends on change. The locale's date
 * format has its two-digit year widened to four digits.
 */
#include "core/text/DateTimeText.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace qel {

namespace {

// The formats passed here give at most a few dozen characters, well inside the 64-byte buffer.
std::string Printf3(const char* format, int a, int b, int c) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

// Formats with strftime in the given locale; "" when the text does not fit.
std::string StrftimeIn(locale_t locale, const std::string& format, const std::tm& tm) {
  // strftime_l gives 0 for an empty format as well as for a text that does not fit, so the empty
  // format is answered at once.
  if (format.empty()) return std::string();
  char buffer[256];
  // When the text and its terminator do not fit in 256 bytes, n is 0 and the result is "".
  const size_t n = strftime_l(buffer, sizeof buffer, format.c_str(), &tm, locale);
  return std::string(buffer, n);
}

// A two-digit year loses the century: the locale's date format with a full year.
std::string FullYearDateFormat(locale_t locale) {
  std::string format = nl_langinfo_l(D_FMT, locale);
  // Each "%y" becomes "%Y" in place; the search goes on two characters past the match. For example
  // "%m/%d/%y" gives "%m/%d/%Y".
  for (size_t pos = 0; (pos = format.find("%y", pos)) != std::string::npos; pos += 2) {
    if (pos > 0 && format[pos - 1] == '%') continue;  // "%%y" is a literal
    format[pos + 1] = 'Y';
  }
  return format;
}

// The user's locale (of the environment), loaded again only when the
// environment's locale settings change and freed when the thread ends:
// loading it for every text made long exports slow.
locale_t UserLocale() {
  // Owns the loaded locale; the thread_local instance frees it when its thread ends.
  struct Held {
    std::string key;
    locale_t locale = static_cast<locale_t>(0);
    ~Held() {
      if (locale) freelocale(locale);
    }
  };
  thread_local Held held;
  std::string key;
  // Every value is followed by a newline, so a change in any one variable changes the key and
  // forces a reload.
  for (const char* name : {"LOCPATH", "LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    key += value ? value : "";
    key += '\n';
  }
  if (!held.locale || key != held.key) {
    if (held.locale) freelocale(held.locale);
    // The locale name "" takes the locale from the environment; when that fails, "C" is loaded
    // instead.
    held.locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (!held.locale) held.locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    held.key = key;
  }
  return held.locale;
}

}  // namespace

QelDateTime CurrentLocalDateTime() { return LocalDateTime(std::time(nullptr)); }

// localtime_r counts years from 1900 and months from 0, hence the +1900 and +1.
QelDateTime LocalDateTime(std::time_t moment) {
  std::tm tm{};
  if (!localtime_r(&moment, &tm)) return QelDateTime::Null();
  return QelDateTime::FromDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

bool IsDateValid(const QelDateTime& date) {
  int y, m, d;
  // Both checks are needed: the tests show a value whose status is valid but which lies outside
  // the calendar, and Split fails for it.
  return date.IsValid() && date.Split(&y, &m, &d);
}

bool IsTimeValid(const QelDateTime& time) {
  int y, m, d, h, mi, s;
  return time.IsValid() && time.Split(&y, &m, &d, &h, &mi, &s);
}

std::string FormatDateDots(const QelDateTime& date) {
  int y, m, d;
  if (!date.Split(&y, &m, &d)) return "____.__.__";
  return Printf3("%04d.%02d.%02d", y, m, d);
}

std::string FormatDateDay(const QelDateTime& date, bool emptyWhenInvalid) {
  int y, m, d;
  if (!date.Split(&y, &m, &d)) return emptyWhenInvalid ? std::string() : "__.__.____";
  return Printf3("%02d.%02d.%04d", d, m, y);
}

std::string FormatTimeColons(const QelDateTime& time, bool seconds) {
  int y, m, d, h, mi, s;
  if (!time.Split(&y, &m, &d, &h, &mi, &s)) return seconds ? "__:__:__" : "__:__";
  if (seconds) return Printf3("%02d:%02d:%02d", h, mi, s);
  // Printf3 always takes three numbers, so the two-number format is written here directly.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", h, mi);
  return buffer;
}

std::string FormatTimeOrEmpty(const QelDateTime& time, bool emptyWhenInvalid) {
  int y, m, d, h, mi, s;
  if (!time.Split(&y, &m, &d, &h, &mi, &s)) return emptyWhenInvalid ? std::string() : "__:__:__";
  return Printf3("%02d:%02d:%02d", h, mi, s);
}

std::string FormatDateTimeLocale(const QelDateTime& date) {
  int y, m, d, h, mi, s;
  if (!date.Split(&y, &m, &d, &h, &mi, &s)) return std::string();
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = 0;
  std::tm filled = tm;
  // timegm runs on a copy and reads the fields as UTC, so no local zone shift enters. Only the
  // weekday and the day of the year are taken back, in case normalising changed the other fields;
  // strftime formats such as %a need them.
  timegm(&filled);  // fills in the weekday and the day of the year
  tm.tm_wday = filled.tm_wday;
  tm.tm_yday = filled.tm_yday;

  const locale_t locale = UserLocale();
  if (!locale) return std::string();
  // Day zero is a value whose whole-day part is 0. For example 0.75 floors to 0 and gives only the
  // time, "18:00:00".
  const bool dayZero = std::floor(QelDateTime::Continuous(date.value)) == 0.0;
  const bool midnight = h == 0 && mi == 0 && s == 0;
  std::string text;
  if (!dayZero) text = StrftimeIn(locale, FullYearDateFormat(locale), tm);
  // Midnight on a real day shows the date alone. On day zero the time is always shown, because the
  // text would otherwise be empty.
  if (dayZero || !midnight) {
    const std::string timeText = StrftimeIn(locale, nl_langinfo_l(T_FMT, locale), tm);
    // The blank goes in only when both parts are non-empty, so a date or a time alone has no stray
    // space.
    if (!text.empty() && !timeText.empty()) text += ' ';
    text += timeText;
  }
  return text;
}

}  // namespace qel
