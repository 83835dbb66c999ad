/*
 * Tests the option store: typed getters and setters over values kept as strings, the defaults of
 * the named keys, loading from and saving to the initialisation file, and the process-wide store.
 * Each getter parses its type from the stored string and falls back when the entry is missing or
 * empty. Saving goes back through the file it read, so other sections, lines and keys the map no
 * longer holds survive. A file that cannot be used is moved aside before it is replaced.
 */
#include "base/options.h"

#include "base/ini_file.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

// Only "1", or "true" or "yes" in any case, reads true. Any other text, including "on", "2" and "
// 1" with its leading space, reads false. An empty or missing entry gives the fallback.
TEST(Options, BooleanReading) {
    struct Case {
        const char* stored; // null: no entry
        bool fallback;
        bool expected;
    };
    const Case cases[] = {
        {"1", false, true}, {"TRUE", false, true}, {"Yes", false, true},  {"yEs", false, true},
        {"2", true, false}, {"0", true, false},    {"on", true, false},   {" 1", true, false},
        {"", true, true},   {"", false, false},    {nullptr, true, true}, {nullptr, false, false},
    };
    for (const Case& c : cases) {
        COrgOptions options;
        if (c.stored)
            options.SetString(QStringLiteral("org_opt_b_x"), QString::fromLatin1(c.stored));
        EXPECT_EQ(options.GetBool(QStringLiteral("org_opt_b_x"), c.fallback), c.expected)
            << (c.stored ? c.stored : "(missing)") << " fallback " << c.fallback;
    }
}

// Leading spaces are skipped, then an optional sign, then digits up to the first non-digit. Text
// with no digits gives 0, but an empty or missing entry gives the fallback 55. Values out of range
// saturate: "99999999999" gives 2147483647.
TEST(Options, IntegerReading) {
    struct Case {
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+8", 8},
        {"  17 apples", 17},
        {"12abc34", 12},
        {"abc", 0},
        {"-", 0},
        {"", 55},
        {nullptr, 55},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        COrgOptions options;
        if (c.stored)
            options.SetString(QStringLiteral("org_opt_n_x"), QString::fromLatin1(c.stored));
        EXPECT_EQ(options.GetInt(QStringLiteral("org_opt_n_x"), 55), c.expected)
            << (c.stored ? c.stored : "(missing)");
    }
    COrgOptions options;
    // GetInt64 covers the full 64-bit range: the minimum round-trips, and a 24-digit string clamps
    // to the maximum.
    options.SetInt64(QStringLiteral("big"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(options.GetInt64(QStringLiteral("big"), 0), std::numeric_limits<qint64>::min());
    options.SetString(QStringLiteral("big"), QStringLiteral("123456789012345678901234"));
    EXPECT_EQ(options.GetInt64(QStringLiteral("big"), 0), std::numeric_limits<qint64>::max());
}

// A rectangle is exactly four comma-separated integers, and spaces before a number are allowed.
// Three or five fields, an empty field or a non-number all give no value.
TEST(Options, RectangleRule) {
    struct Case {
        const char* stored;
        bool present;
    };
    const Case cases[] = {
        {"10,20,300,400", true}, {"-4,-4,1284,1028", true},
        {"1,2,3,4", true},       {" 1, 2, 3, 4", true},
        {"10,20,300", false},    {"1,2,3,4,5", false},
        {"1,2,x,4", false},      {"1,2,,4", false},
        {"1,2,3", false},        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        COrgOptions options;
        if (c.stored)
            options.SetString(kOrgOptMainFrameWinRect, QString::fromLatin1(c.stored));
        EXPECT_EQ(options.GetRect(kOrgOptMainFrameWinRect).has_value(), c.present)
            << (c.stored ? c.stored : "(missing)");
    }
    COrgOptions options;
    // SetRect writes the four numbers comma-joined without spaces, so the string reads back as an
    // equal rectangle.
    const SOrgRect rect{-8, -8, 1928, 1048};
    options.SetRect(kOrgOptMainFrameWinRect, rect);
    EXPECT_EQ(options.GetString(kOrgOptMainFrameWinRect), QStringLiteral("-8,-8,1928,1048"));
    EXPECT_EQ(options.GetRect(kOrgOptMainFrameWinRect), rect);
}

// Getters called on named keys without a fallback take each key's own default, such as true for
// showing reminders and -1 for the list frame bottom.
TEST(Options, DefaultsOfTheFixedKeys) {
    COrgOptions options;
    EXPECT_TRUE(options.GetBool(kOrgOptShowRemindersByDefault));
    EXPECT_FALSE(options.GetBool(kOrgOptStartMinimized));
    EXPECT_EQ(options.GetInt(kOrgOptMainFrameListFrameBottom), -1);
    EXPECT_EQ(options.GetInt(kOrgOptUsageCount), 0);
    EXPECT_EQ(options.GetString(kOrgOptLongDate), QString());
    EXPECT_FALSE(options.GetRect(kOrgOptMainFrameWinRect).has_value());
    // A stored value wins over the table.
    options.SetBool(kOrgOptShowRemindersByDefault, false);
    EXPECT_FALSE(options.GetBool(kOrgOptShowRemindersByDefault));
}

// A date round-trips through its stored string. Text that does not parse as a date gives the
// fallback, here COrgDateTime(1.5).
TEST(Options, DateRoundTrip) {
    COrgOptions options;
    const COrgDateTime date = COrgDateTime::FromFields(2024, 3, 5, 14, 7, 9);
    options.SetDate(QStringLiteral("d"), date);
    EXPECT_EQ(options.GetDate(QStringLiteral("d"), COrgDateTime()), date);
    options.SetString(QStringLiteral("d"), QStringLiteral("soon"));
    EXPECT_EQ(options.GetDate(QStringLiteral("d"), COrgDateTime(1.5)), COrgDateTime(1.5));
}

namespace {
// Each test gets its own temporary folder; Path names a file in it, org_options.ini unless told
// otherwise.
class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name = QStringLiteral("org_options.ini")) const {
        return m_dir.filePath(name);
    }
    QTemporaryDir m_dir;
};
} // namespace

// Section and key names in the file match the store's keys ignoring case. The map holds only the
// two keys read, under the key constants' spelling rather than the file's.
TEST_F(OptionsFileTest, KeysWrittenInUpperCaseAreFound) {
    ASSERT_TRUE(
        OrgWriteFileBytes(Path(), "[OPTIONS]\r\nORG_OPT_B_START_MINIMIZED=TRUE\r\nOrg_Opt_N_Usg_Cnt=7\r\n"));
    COrgOptions options;
    ASSERT_TRUE(options.LoadFromFile(Path(), true));
    EXPECT_TRUE(options.GetBool(kOrgOptStartMinimized));
    EXPECT_EQ(options.GetInt(kOrgOptUsageCount), 7);
    EXPECT_EQ(options.GetMap().keys(), (QStringList{kOrgOptStartMinimized, kOrgOptUsageCount}));
}

// The saved file is rebuilt from the one that was read. The usage line keeps its upper-case key
// and gets 8, and the removed key's line stays because Remove only touches the map. The new key
// goes at the end of the Options section, before [Export].
TEST_F(OptionsFileTest, SaveKeepsOtherSectionsLinesAndKeys) {
    ASSERT_TRUE(OrgWriteFileBytes(Path(), "; mine\n"
                                          "[Options]\n"
                                          "ORG_OPT_N_USG_CNT=7\n"
                                          "org_opt_unknown=kept though not in the map\n"
                                          "[Export]\n"
                                          "template=plain\n"));
    COrgOptions options;
    ASSERT_TRUE(options.LoadFromFile(Path(), true));
    options.SetInt(kOrgOptUsageCount, options.GetInt(kOrgOptUsageCount) + 1);
    options.Remove(QStringLiteral("org_opt_unknown"));
    options.SetBool(kOrgOptGroupReminders, true);
    ASSERT_TRUE(options.SaveToFile(Path()));
    EXPECT_EQ(OrgReadFileBytes(Path()), QByteArray("; mine\n"
                                                   "[Options]\n"
                                                   "ORG_OPT_N_USG_CNT=8\n"
                                                   "org_opt_unknown=kept though not in the map\n"
                                                   "org_opt_b_group_reminders=1\n"
                                                   "[Export]\n"
                                                   "template=plain\n"));
}

// Three unusable files: non-text bytes, text with a NUL, and text over the size limit. Each makes
// LoadFromFile fail and leaves the map empty, so getters give defaults. SaveToFile then keeps the
// old bytes under the name with ".bad" added and writes a fresh file holding only the map.
TEST_F(OptionsFileTest, UnusableFileGivesDefaultsAndIsKeptAside) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray binary(64, '\0');
    // Fills 64 bytes from a formula so the content is not text.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 37 + 11);
    const Case cases[] = {
        {"binary", binary},
        {"text with NUL", QByteArray("[Options]\norg_opt_b_start_minimized=1\n") + QByteArray(1, '\0')},
        {"oversized",
         "[Options]\norg_opt_b_start_minimized=1\n" + QByteArray(COrgIniFile::kMaxFileSize, ';')},
    };
    for (const Case& c : cases) {
        const QString path = Path(QString::fromLatin1(c.name) + QStringLiteral(".ini"));
        ASSERT_TRUE(OrgWriteFileBytes(path, c.bytes)) << c.name;
        COrgOptions options;
        EXPECT_FALSE(options.LoadFromFile(path, true)) << c.name;
        EXPECT_TRUE(options.GetMap().isEmpty()) << c.name;
        EXPECT_FALSE(options.GetBool(kOrgOptStartMinimized)) << c.name;

        options.SetInt(kOrgOptUsageCount, 1);
        ASSERT_TRUE(options.SaveToFile(path)) << c.name;
        EXPECT_EQ(OrgReadFileBytes(path + QStringLiteral(".bad")), c.bytes) << c.name;
        // The fresh file uses LF line ends, since nothing usable was read to copy them from.
        EXPECT_EQ(OrgReadFileBytes(path), QByteArray("[Options]\norg_opt_n_usg_cnt=1\n")) << c.name;
    }
}

// Text with no usable key lines still loads and returns true. Lines without '=' or with an empty
// key give no value, so the usage count reads its default 0. The new key is added after the last
// line of the section opened by "[Options", before "[]".
TEST_F(OptionsFileTest, MalformedTextGivesDefaultsAndKeepsItsLines) {
    const QByteArray garbage = "Options]\n=3\n[Options\norg_opt_n_usg_cnt\n[]\n==\n";
    ASSERT_TRUE(OrgWriteFileBytes(Path(), garbage));
    COrgOptions options;
    EXPECT_TRUE(options.LoadFromFile(Path(), true));
    EXPECT_EQ(options.GetInt(kOrgOptUsageCount), 0);
    options.SetInt(kOrgOptUsageCount, 1);
    ASSERT_TRUE(options.SaveToFile(Path()));
    // "[Options" without its bracket still names the section; every line is still there.
    EXPECT_EQ(OrgReadFileBytes(Path()),
              "Options]\n=3\n[Options\norg_opt_n_usg_cnt\norg_opt_n_usg_cnt=1\n[]\n==\n");
}

// An existing ".bad" file is kept, and the unusable file goes to ".bad2" instead.
TEST_F(OptionsFileTest, AnOldBadFileIsNotReplaced) {
    ASSERT_TRUE(OrgWriteFileBytes(Path() + QStringLiteral(".bad"), "older"));
    ASSERT_TRUE(OrgWriteFileBytes(Path(), QByteArray("\0\0\0", 3)));
    COrgOptions options;
    options.SetBool(kOrgOptStartMinimized, true);
    ASSERT_TRUE(options.SaveToFile(Path()));
    EXPECT_EQ(OrgReadFileBytes(Path() + QStringLiteral(".bad")), QByteArray("older"));
    EXPECT_EQ(OrgReadFileBytes(Path() + QStringLiteral(".bad2")), QByteArray("\0\0\0", 3));
}

// With write-on-destroy set, the destructor saves to the loaded file, so the 2 is on disk once the
// scope ends.
TEST_F(OptionsFileTest, WritesItselfBackWhenAsked) {
    ASSERT_TRUE(OrgWriteFileBytes(Path(), "[Options]\norg_opt_n_usg_cnt=1\n"));
    {
        COrgOptions options;
        options.LoadFromFile(Path(), true);
        options.SetInt(kOrgOptUsageCount, 2);
        options.SetWriteOnDestroy(true);
    }
    EXPECT_EQ(OrgReadFileBytes(Path()), QByteArray("[Options]\norg_opt_n_usg_cnt=2\n"));
}

// OrgGetOptions(false) returns the store without loading it, and the first call with true loads
// the file. Four threads calling at once all see 5.
TEST_F(OptionsFileTest, ProcessStoreLoadsOnceOnFirstUse) {
    ASSERT_TRUE(OrgWriteFileBytes(Path(), "[Options]\norg_opt_n_usg_cnt=5\n"));
    // Points the process store at the test file and empties it so no earlier test leaks in; both
    // steps are undone at the end.
    OrgSetOptionsFileForTests(Path());
    OrgResetOptionsForTests();

    EXPECT_FALSE(OrgGetOptions(false).Has(kOrgOptUsageCount));
    std::vector<std::thread> users;
    std::vector<int> seen(4, -1);
    for (int i = 0; i < 4; ++i)
        users.emplace_back([&seen, i] { seen[i] = OrgGetOptions(true).GetInt(kOrgOptUsageCount); });
    for (std::thread& user : users)
        user.join();
    EXPECT_EQ(seen, std::vector<int>(4, 5));

    // Loaded once: a change in memory is not undone by later first-use calls.
    OrgGetOptions().SetInt(kOrgOptUsageCount, 6);
    EXPECT_EQ(OrgGetOptions(true).GetInt(kOrgOptUsageCount), 6);
    // With true, OrgLoadSaveOptions writes the in-memory value back, so the file now holds 6.
    ASSERT_TRUE(OrgLoadSaveOptions(true));
    EXPECT_EQ(OrgReadFileBytes(Path()), QByteArray("[Options]\norg_opt_n_usg_cnt=6\n"));

    // Restores the default options path and empties the store for the tests that follow.
    OrgSetOptionsFileForTests(QString());
    OrgResetOptionsForTests();
}
