/*
 * Tests how COrgDateTime values become text, using one sample date, Tuesday 5 March 2024 at
 * 14:07:09, read in the C locale. OrgFormatDate uses the long or short pattern from the options
 * and falls back to built-in forms when the pattern is empty. OrgDateToText joins fixed pieces,
 * and dates without a value become "unknown". Also covered are odd raw patterns and the format
 * menu with its preview text.
 */
#include "base/date_text.h"

#include "base/options.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {
// Day and month names come from LC_TIME; the tests read them in the C locale.
class DateTextTest : public ::testing::Test {
protected:
    // The current LC_TIME name is copied into a std::string because a later setlocale call may
    // overwrite the text the returned pointer refers to.
    void SetUp() override {
        m_saved = std::setlocale(LC_TIME, nullptr);
        std::setlocale(LC_TIME, "C");
    }
    void TearDown() override { std::setlocale(LC_TIME, m_saved.c_str()); }

    // Tuesday, 5 March 2024, 14:07:09.
    const COrgDateTime m_date = COrgDateTime::FromFields(2024, 3, 5, 14, 7, 9);
    std::string m_saved;
};
} // namespace

TEST_F(DateTextTest, LongAndShortFormats) {
    struct Case {
        const char* longFormat;
        const char* shortFormat;
        bool longWanted;
        bool withTime;
        const char* expected;
    };
    // An empty pattern falls back to "Tue 05-Mar-2024" for the long form and "Tue, 05 Mar" for the
    // short form. Asking for the time adds " 14:07" to either form.
    const Case cases[] = {
        {"", "", true, false, "Tue 05-Mar-2024"},
        {"", "", true, true, "Tue 05-Mar-2024 14:07"},
        {"", "", false, false, "Tue, 05 Mar"},
        {"", "", false, true, "Tue, 05 Mar 14:07"},
        {"%Y-%m-%d", "%d.%m.", true, false, "2024-03-05"},
        {"%Y-%m-%d", "%d.%m.", false, true, "05.03. 14:07"},
        {"%A %d %B %Y", "", true, false, "Tuesday 05 March 2024"},
        // Formats brought over from Windows drop leading zeros with "%#".
        {"%#d/%#m/%Y %#a", "", true, false, "5/3/2024 Tue"},
    };
    for (const Case& c : cases) {
        // Fresh options are made for each case so that no pattern set by an earlier case carries
        // over.
        COrgOptions options;
        options.SetString(kOrgOptLongDate, QString::fromLatin1(c.longFormat));
        options.SetString(kOrgOptShortDate, QString::fromLatin1(c.shortFormat));
        EXPECT_EQ(OrgFormatDate(m_date, c.longWanted, c.withTime, options), QString::fromLatin1(c.expected))
            << c.longFormat << " / " << c.shortFormat;
    }
}

TEST_F(DateTextTest, FixedTexts) {
    struct Case {
        bool date, time, seconds, weekday;
        const char* expected;
    };
    // Pieces are joined as weekday with a comma, then "Month DD, YYYY", then the time, with the
    // seconds only when asked for. With nothing asked for, the text is empty.
    const Case cases[] = {
        {true, true, true, true, "Tuesday,March 05, 2024 14:07:09"},
        {true, false, false, false, "March 05, 2024"},
        {true, true, false, false, "March 05, 2024 14:07"},
        {false, true, false, false, "14:07"},
        {false, true, true, false, "14:07:09"},
        {false, false, false, true, "Tuesday,"},
        {false, false, false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgDateToText(m_date, c.date, c.time, c.seconds, c.weekday),
                  QString::fromLatin1(c.expected))
            << c.expected;
}

TEST_F(DateTextTest, DatesWithoutAValue) {
    // Each of these counts as having no value: the 0.0 epoch, any day in 1899, an Invalid or Null
    // status even over a real value, and a value beyond the calendar.
    const COrgDateTime empties[] = {
        COrgDateTime(0.0),                              // 1899-12-30, the empty date
        COrgDateTime::FromFields(1899, 1, 1, 12, 0, 0), // any day of 1899
        COrgDateTime(45356.5, COrgDateTime::Invalid),
        COrgDateTime(45356.5, COrgDateTime::Null),
        COrgDateTime(1.0e12), // beyond the calendar
    };
    for (const COrgDateTime& date : empties) {
        EXPECT_EQ(OrgDateToText(date, true, true, false, false), QStringLiteral("unknown"))
            << date.GetDouble();
    }
    COrgOptions options;
    // For such a date, OrgFormatDate gives an empty text rather than "unknown".
    EXPECT_EQ(OrgFormatDate(COrgDateTime(45356.5, COrgDateTime::Invalid), true, false, options), QString());
    // Outside 1899 the calendar goes on either side of the epoch.
    EXPECT_EQ(OrgDateToText(COrgDateTime::FromFields(1850, 7, 4, 6, 30), true, true, false, false),
              QStringLiteral("July 04, 1850 06:30"));
}

TEST_F(DateTextTest, PatternsThatMisbehave) {
    struct Case {
        QString pattern;
        QString expected;
    };
    // "%p" gives PM because the sample time is 14:07. "%%" and a lone "%" both give a single
    // percent sign, and non-ASCII text passes through. Twenty thousand "%A" would make 20000 × 7 =
    // 140000 characters, so nothing is returned.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("%p"), QStringLiteral("PM")},
        {QStringLiteral("100%%"), QStringLiteral("100%")},
        {QStringLiteral("%"), QStringLiteral("%")},
        {QStringLiteral("%Y\u00A0\u65E5"), QStringLiteral("2024\u00A0\u65E5")},
        // Nothing that long is made: the text is dropped instead.
        {QStringLiteral("%A").repeated(20000), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgFormatDateTimePattern(m_date, c.pattern), c.expected)
            << c.pattern.left(20).toStdString();
}

TEST_F(DateTextTest, FormatMenuAndPreview) {
    using EAction = SOrgDateFormatMenuEntry::EAction;
    // The menu has 20 entries. The first clears the pattern, Replace starts at entry 1 and Insert
    // at entry 12. Each text is a pattern, a tab and that pattern applied to the sample date, and
    // OrgDateFormatFromMenuText takes the pattern back out of that text.
    const std::vector<SOrgDateFormatMenuEntry> menu = OrgDateFormatMenu(m_date);
    ASSERT_EQ(menu.size(), 20u);
    EXPECT_EQ(menu[0].action, EAction::Clear);
    EXPECT_EQ(menu[0].text, QStringLiteral("clear (system default)"));
    EXPECT_EQ(menu[1].action, EAction::Replace);
    EXPECT_EQ(menu[1].text, QStringLiteral("%Y-%m-%d\t2024-03-05"));
    EXPECT_EQ(menu[11].text, QStringLiteral("%A %d-%b-%Y\tTuesday 05-Mar-2024"));
    EXPECT_EQ(menu[12].action, EAction::Insert);
    EXPECT_EQ(menu[12].text, QStringLiteral("%Y\t2024"));
    EXPECT_EQ(menu[19].text, QStringLiteral("%A\tTuesday"));
    for (const SOrgDateFormatMenuEntry& entry : menu) {
        if (entry.action != EAction::Clear) {
            EXPECT_EQ(OrgDateFormatFromMenuText(entry.text), entry.pattern);
        }
    }

    // An empty pattern previews the built-in long or short form after the "Preview: " prefix.
    EXPECT_EQ(OrgDateFormatPreview(QString(), true, m_date), QStringLiteral("Preview: Tue 05-Mar-2024"));
    EXPECT_EQ(OrgDateFormatPreview(QString(), false, m_date), QStringLiteral("Preview: Tue, 05 Mar"));
    EXPECT_EQ(OrgDateFormatPreview(QStringLiteral("%d/%m"), false, m_date), QStringLiteral("Preview: 05/03"));
}
