#include "base/date_time.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace {
// OLE dates cover 100-01-01 to 9999-12-31.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958466.0;

std::mutex g_clockLock;
std::function<QDateTime()> g_clock;
} // namespace

qint64 OrgDaysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil, shifted from 1970-01-01 to 1899-12-30.
    const qint64 y = static_cast<qint64>(year) - (month <= 2 ? 1 : 0);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 mp = (month + 9) % 12;
    const qint64 doy = (153 * mp + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

void OrgCivilFromDays(qint64 days, int& year, int& month, int& day) {
    const qint64 z = days - 25569 + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

COrgDateTime COrgDateTime::FromFields(int year, int month, int day, int hour, int minute, int second,
                                      int millisecond) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return COrgDateTime(0.0, Invalid);
    int cy, cm, cd;
    const qint64 days = OrgDaysFromCivil(year, month, day);
    OrgCivilFromDays(days, cy, cm, cd);
    if (cd != day || cm != month)
        return COrgDateTime(0.0, Invalid); // 31 April and the like
    const double time = (hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0) / 86400.0;
    // Before the epoch the time of day is counted away from zero: -1.25 is 1899-12-29 06:00.
    return COrgDateTime(days >= 0 ? days + time : days - time);
}

COrgDateTime COrgDateTime::FromQDateTime(const QDateTime& local) {
    if (!local.isValid())
        return COrgDateTime(0.0, Invalid);
    const QDate d = local.date();
    const QTime t = local.time();
    return FromFields(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

COrgDateTime COrgDateTime::Now() {
    {
        std::lock_guard guard(g_clockLock);
        if (g_clock)
            return FromQDateTime(g_clock());
    }
    // Asking Qt for the local time re-reads the time-zone file on every call, which creating a
    // hundred thousand items in one go pays for a hundred thousand times. The offset from UTC can
    // only change on a whole second, so it is asked for once per second of the clock and the
    // local fields are counted from UTC with it.
    static std::mutex offsetLock;
    static qint64 offsetSecond = std::numeric_limits<qint64>::min();
    static qint64 offsetMs = 0;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000;
    qint64 offset;
    {
        std::lock_guard guard(offsetLock);
        if (second != offsetSecond) {
            offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc()) * 1000;
            offsetSecond = second;
        }
        offset = offsetMs;
    }
    return FromQDateTime(QDateTime::fromMSecsSinceEpoch(utcMs + offset, Qt::UTC));
}

qint64 OrgUnixTimeNow() {
    {
        std::lock_guard guard(g_clockLock);
        if (g_clock)
            return g_clock().toSecsSinceEpoch();
    }
    return QDateTime::currentSecsSinceEpoch();
}

void OrgSetNowForTests(std::function<QDateTime()> clock) {
    std::lock_guard guard(g_clockLock);
    g_clock = std::move(clock);
}

bool COrgDateTime::GetFields(COrgDateFields& f) const {
    if (m_status != Valid || !std::isfinite(m_value) || m_value <= kMinDate - 1.0 || m_value >= kMaxDate)
        return false;
    double dayPart = std::trunc(m_value);
    const double fraction = std::fabs(m_value - dayPart);
    // Rounded to the second; 23:59:59.5 and later belong to the next calendar day.
    qint64 seconds = std::llround(fraction * 86400.0);
    qint64 days = static_cast<qint64>(dayPart);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    OrgCivilFromDays(days, f.year, f.month, f.day);
    if (f.year < 100 || f.year > 9999)
        return false;
    f.hour = static_cast<int>(seconds / 3600);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.second = static_cast<int>(seconds % 60);
    // 1899-12-30 was a Saturday.
    f.dayOfWeek = static_cast<int>(((days + 6) % 7 + 7) % 7);
    f.dayOfYear = static_cast<int>(days - OrgDaysFromCivil(f.year, 1, 1) + 1);
    return true;
}

QDateTime COrgDateTime::ToQDateTime() const {
    COrgDateFields f;
    if (!GetFields(f))
        return QDateTime();
    return QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
}

int COrgDateTime::GetYear() const {
    COrgDateFields f;
    return GetFields(f) ? f.year : 0;
}

bool COrgDateTime::IsEmptyDate() const {
    return GetYear() == 1899 || !IsValid();
}

double COrgDateTime::DatePart() const {
    COrgDateFields f;
    if (!GetFields(f))
        return std::trunc(m_value);
    return static_cast<double>(OrgDaysFromCivil(f.year, f.month, f.day));
}

double COrgDateTime::TimeOfDay() const {
    COrgDateFields f;
    if (!GetFields(f))
        return 0.0;
    return (f.hour * 3600.0 + f.minute * 60.0 + f.second) / 86400.0;
}
