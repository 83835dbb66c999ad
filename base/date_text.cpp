/*
 * Turns COrgDateTime values into text through wcsftime patterns: a date's calendar fields become a
 * std::tm, and the user's pattern, with Windows "%#" flags translated, is formatted into a buffer
 * that grows until the result fits. It also reads the short and long date patterns from the
 * options, falling back to built-in defaults, and builds a date-format menu whose entry texts are
 * a pattern, a tab and a sample of that pattern for a given moment.
 */
#include "base/date_text.h"

#include "base/options.h"

#include <ctime>
#include <cwchar>
#include <string>
#include <vector>

namespace {
// A user's pattern cannot make us allocate more than this for one text.
constexpr size_t kMaxFormattedChars = 64 * 1024;

// Options files brought over from Windows may use "%#d" for a day without its leading zero. glibc
// spells that "%-d" and reads '#' as "swap the letter case", so the flag is translated for the
// numeric fields and dropped for the others.
QString TranslateWindowsFlags(const QString& pattern) {
    // Patterns without "%#" skip the copy and come back unchanged.
    if (!pattern.contains(QLatin1String("%#")))
        return pattern;
    static const QString numeric = QStringLiteral("dHIjmMSUwWyY");
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        out += c;
        // Each character is copied first; only a '%' with a following character needs more work.
        if (c != QLatin1Char('%') || i + 1 >= pattern.size())
            continue;
        const QChar next = pattern[i + 1];
        // "%%" is copied as a pair, so its second '%' cannot start a flag: "%%#d" stays as it is.
        if (next == QLatin1Char('%')) {
            out += next;
            ++i;
        } else if (next == QLatin1Char('#') && i + 2 < pattern.size()) {
            if (numeric.contains(pattern[i + 2]))
                out += QLatin1Char('-');
            ++i;
        }
    }
    return out;
}

std::tm TmFromFields(const COrgDateFields& f) {
    std::tm t{};
    t.tm_year = f.year - 1900;
    // std::tm counts months from 0 and days of the year from 0; the fields count both from 1.
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    t.tm_wday = f.dayOfWeek;
    t.tm_yday = f.dayOfYear - 1;
    t.tm_isdst = -1; // the value is a plain local calendar value: no zone is known
    return t;
}

QString FormatTm(const std::tm& t, QString pattern) {
    // toStdWString keeps a NUL, and wcsftime would stop there and never reach the space appended
    // below, so everything from the NUL on is dropped.
    const qsizetype nul = pattern.indexOf(QChar(0));
    if (nul >= 0)
        pattern.truncate(nul);
    // wcsftime returns 0 both for "did not fit" and for an empty result (a "%p" in a locale
    // without AM/PM); a trailing space that is cut off again tells the two apart.
    const std::wstring format = TranslateWindowsFlags(pattern).toStdWString() + L' ';
    std::vector<wchar_t> buffer;
    // The first size is 256 wide characters, or eight per format character if that is more; it
    // then doubles up to 64K. If nothing fits at 64K, the result is empty.
    for (size_t size = std::min(kMaxFormattedChars, std::max<size_t>(256, format.size() * 8));;
         size = std::min(kMaxFormattedChars, size * 2)) {
        buffer.resize(size);
        const size_t written = std::wcsftime(buffer.data(), buffer.size(), format.c_str(), &t);
        if (written > 0)
            return QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(written - 1));
        if (size >= kMaxFormattedChars)
            return QString();
    }
}

QString TrimTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}
} // namespace

QString OrgFormatDateTimePattern(const COrgDateTime& date, const QString& pattern) {
    COrgDateFields fields;
    if (!date.GetFields(fields))
        return QString();
    return FormatTm(TmFromFields(fields), pattern);
}

QString OrgGetDateFormat(const COrgOptions& options, bool longFormat) {
    // An empty stored pattern falls back to the built-in default.
    const QString stored = options.GetString(longFormat ? kOrgOptLongDate : kOrgOptShortDate);
    if (!stored.isEmpty())
        return stored;
    return longFormat ? kOrgDefaultLongDateFormat : kOrgDefaultShortDateFormat;
}

QString OrgFormatDate(const COrgDateTime& date, bool longFormat, bool withTime) {
    return OrgFormatDate(date, longFormat, withTime, OrgGetOptions(true));
}

QString OrgFormatDate(const COrgDateTime& date, bool longFormat, bool withTime, const COrgOptions& options) {
    QString pattern = OrgGetDateFormat(options, longFormat);
    if (withTime)
        pattern += QStringLiteral(" %H:%M");
    return OrgFormatDateTimePattern(date, pattern);
}

QString OrgDateToText(const COrgDateTime& date, bool withDate, bool withTime, bool withSeconds,
                      bool withWeekday) {
    COrgDateFields fields;
    // A date without calendar fields, and any date in 1899 (the zero date 1899-12-30 among them),
    // reads "unknown".
    if (!date.GetFields(fields) || fields.year == 1899)
        return QStringLiteral("unknown");
    QString pattern;
    if (withWeekday)
        pattern += QStringLiteral("%A,");
    if (withDate)
        pattern += QStringLiteral("%B %d, %Y ");
    if (withTime)
        pattern += QStringLiteral("%H:%M");
    if (withSeconds)
        pattern += QStringLiteral(":%S");
    // The date part ends in a space for the time that may follow; with no time requested, that
    // space is cut off here.
    return TrimTrailingBlanks(FormatTm(TmFromFields(fields), pattern));
}

std::vector<SOrgDateFormatMenuEntry> OrgDateFormatMenu(const COrgDateTime& now) {
    using EAction = SOrgDateFormatMenuEntry::EAction;
    static const char* const kReady[] = {"%Y-%m-%d", "%Y-%B-%d", "%Y-%b-%d",   "%Y-%b-%d %A",
                                         "%m-%d-%Y", "%B-%d-%Y", "%b-%d-%Y",   "%d-%m-%Y",
                                         "%d-%B-%Y", "%d-%b-%Y", "%A %d-%b-%Y"};
    static const char* const kFields[] = {"%Y", "%y", "%m", "%b", "%B", "%d", "%a", "%A"};

    std::vector<SOrgDateFormatMenuEntry> entries;
    // The Clear entry comes first and carries an empty pattern.
    entries.push_back({EAction::Clear, QString(), QStringLiteral("clear (system default)")});
    const auto add = [&](EAction action, const char* pattern) {
        const QString text = QString::fromLatin1(pattern);
        entries.push_back({action, text, text + QLatin1Char('\t') + OrgFormatDateTimePattern(now, text)});
    };
    // Whole patterns replace the edit's text; single fields are inserted into it.
    for (const char* pattern : kReady)
        add(EAction::Replace, pattern);
    for (const char* pattern : kFields)
        add(EAction::Insert, pattern);
    return entries;
}

QString OrgDateFormatFromMenuText(const QString& menuText) {
    const qsizetype tab = menuText.indexOf(QLatin1Char('\t'));
    // Undoes the menu text: the part before the tab, or the whole text if it has no tab.
    return tab < 0 ? menuText : menuText.left(tab);
}

QString OrgDateFormatPreview(const QString& editText, bool longFormat, const COrgDateTime& now) {
    const QString pattern =
        editText.isEmpty() ? (longFormat ? kOrgDefaultLongDateFormat : kOrgDefaultShortDateFormat) : editText;
    return QStringLiteral("Preview: ") + OrgFormatDateTimePattern(now, pattern);
}
