/*
 * Tests the similarity score behind "similar" rows: comparison of two word lists, a base score
 * from keywords and titles, a bonus for shared type, folder, priority, start and nearby
 * modification times, the scan that ranks other items, and the compiled stop word list. MakeItem
 * builds items unfiled and modified at the same moment, so each test adds only the factor it
 * checks. Bonus cases use COrgDateTime values counted in days, so an hour is 1/24.
 */
#include "links/similarity.h"
#include "links/stop_words.h"
#include "store/document.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// A date-time in days; the fractions of it below are hours and seconds.
const double kDay = 45000.0;

// Filed nowhere and changed on the same day, so no folder or recency bonus comes unasked.
COrgTestItem MakeItem(const QString& title, const QStringList& keywords, int type = OrgItemNote) {
    return COrgTestItem(type, title).Unfiled().Keywords(keywords).Modified(COrgDateTime(kDay));
}
} // namespace

TEST(SimilarityTest, WordLists) {
    struct Case {
        const char* label;
        QStringList a;
        QStringList b;
        double expected;
    };
    // Each exact match counts 1 and each containment 0.5, for words longer than two letters that
    // are not stop words. The sum is divided by the longer list's length and capped at 1: one
    // match against four words gives 1/4 = 0.25.
    const Case cases[] = {
        {"identical, no stop words", {"alpha", "beta", "gamma"}, {"gamma", "alpha", "beta"}, 1.0},
        {"containment counts half", {"car"}, {"cars"}, 0.5},
        {"either way round", {"cars"}, {"car"}, 0.5},
        {"two letters never count", {"ab"}, {"ab"}, 0.0},
        {"nor contained in a longer word", {"xyz"}, {"ab", "xy"}, 0.0},
        {"stop words never count", {"bardzo", "alpha"}, {"bardzo", "alpha"}, 0.5},
        {"stop words of b in containment", {"yourselvesx"}, {"yourselves"}, 0.0},
        {"divided by the longer list", {"alpha"}, {"alpha", "x", "y", "z"}, 0.25},
        {"capped at one", {"alpha", "alpha", "alpha"}, {"alpha", "alpha", "alpha"}, 1.0},
        {"letter case matters", {"Car"}, {"car"}, 0.0},
        {"empty list", {}, {"alpha"}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_DOUBLE_EQ(OrgWordListSimilarity(c.a, c.b), c.expected);
    }
    // The third argument false turns containment off, so "car" and "cars" score 0.
    EXPECT_DOUBLE_EQ(OrgWordListSimilarity({"car"}, {"cars"}, false), 0.0);
    // Title words are lower-cased and split on runs of spaces, with empty pieces dropped.
    EXPECT_EQ(OrgTitleWords("  Big  CAR trip "), (QStringList{"big", "car", "trip"}));
}

TEST(SimilarityTest, BaseOfKeywordsAndTitles) {
    const COrgItem x = MakeItem("Quarterly report", {"alpha", "beta", "gamma"});
    EXPECT_DOUBLE_EQ(OrgSimilarityBase(x, MakeItem("Holiday plans", {"alpha", "beta", "gamma"})), 1.0);
    // Titles count half, against titles and against keywords.
    EXPECT_DOUBLE_EQ(OrgSimilarityBase(x, MakeItem("quarterly report", {})), 0.5);
    // The keyword "report" against title words {report, due} gives 1/2, and at half weight 0.25.
    EXPECT_DOUBLE_EQ(OrgSimilarityBase(MakeItem("x", {"report"}), MakeItem("Report due", {})), 0.25);
    EXPECT_DOUBLE_EQ(OrgSimilarityBase(x, MakeItem("nothing alike", {"delta"})), 0.0);
}

TEST(SimilarityTest, Bonus) {
    auto at = [](double modified) { return MakeItem("t", {}).Modified(COrgDateTime(modified)); };
    const COrgItem x = at(kDay);
    const double hour = 1.0 / 24;
    const double second = hour / 3600;
    struct Case {
        const char* label;
        double modified;
        double expected;
    };
    // The same type (0.1) throughout; the rest is the recency bonus.
    const Case cases[] = {
        {"same time", kDay, 0.18},
        {"under five hours", kDay + 4 * hour + 3599 * second, 0.18},
        {"half a second rounds up to five hours", kDay + 5 * hour - 0.4 * second, 0.15},
        {"earlier counts the same", kDay - 4 * hour, 0.18},
        {"under a day", kDay + 23 * hour, 0.15},
        {"under a week", kDay + 24 * hour, 0.11},
        {"a week", kDay + 168 * hour, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(OrgSimilarityBonus(x, at(c.modified)), c.expected, 1e-9);
    }

    const COrgItem task = MakeItem("t", {}, OrgItemTask)
                              .In({"\\Work", "\\Home"})
                              .Priority(70)
                              .From(COrgDateTime::FromFields(2024, 5, 1, 9, 0));
    COrgItem other = task;
    // Both items share the same type (0.1) and the task's first folder (0.3), and priority and
    // start are equal (0.03 each); the modified time 400 days later adds no recency bonus.
    other.SetFolders({"\\Home", "\\work"}); // filed in the task's first folder, any letter case
    other.SetModified(COrgDateTime(kDay + 400));
    EXPECT_NEAR(OrgSimilarityBonus(task, other), 0.1 + 0.3 + 0.03 + 0.03, 1e-9);
    other.SetPriority(71);
    other.SetTaskStart(COrgDateTime());
    // "\\Home" is also one of the task's folders, yet no folder bonus follows, because only the
    // task's first folder counts.
    other.SetFolders({"\\Home"});
    other.SetModified(COrgDateTime(kDay + 400));
    EXPECT_NEAR(OrgSimilarityBonus(task, other), 0.1, 1e-9);
    // A note shares no priority or start bonus; an undated start matches an undated start.
    const COrgItem a = MakeItem("t", {}, OrgItemTask);
    const COrgItem b = MakeItem("t", {}, OrgItemTask).Modified(COrgDateTime(kDay + 400));
    // Same type 0.1, plus 0.03 for equal default priority, plus 0.03 for both starts undated:
    // 0.16.
    EXPECT_NEAR(OrgSimilarityBonus(a, b), 0.16, 1e-9);
}

TEST(SimilarityTest, ScanListsOtherItemsHighestFirst) {
    COrgDocument doc;
    const COrgItem x = MakeItem("Quarterly review", {"budget", "finance"});
    doc.AddItem(x);
    // "finances" contains "finance" (0.5), divided by the longer list of two words, giving 0.25
    // before the bonus.
    doc.AddItem(MakeItem("weak", {"finances"}));                      // 0.5 * 1/2 ...
    doc.AddItem(MakeItem("strong", {"budget", "finance"}));           // 1.0
    doc.AddItem(MakeItem("unrelated", {"garden"}));                   // 0
    doc.AddItem(MakeItem("only stop words", {"bardzo", "dlaczego"})); // 0
    // x itself is in the document but is not listed, and items scoring 0 are dropped.
    const COrgRelationList rows = OrgFindSimilarItems(x, 0, &doc);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].title, "strong");
    EXPECT_EQ(rows[1].title, "weak");
    EXPECT_EQ(rows[0].kind, OrgRelationSimilar);
    EXPECT_EQ(rows[0].target, doc.GetItemAt(2).GetGuid());
    EXPECT_GT(rows[0].score, rows[1].score);
    // Base 1.0, same type 0.1, same modified time 0.08.
    EXPECT_NEAR(rows[0].score, 1.0 + 0.1 + 0.08, 1e-9);
}

TEST(SimilarityTest, ScanStopsWhenItsBudgetIsSpent) {
    COrgDocument doc;
    const COrgItem x = MakeItem("alpha beta gamma", {"alpha", "beta", "gamma"});
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        doc.AddItem(
            MakeItem(QStringLiteral("alpha beta gamma delta epsilon %1").arg(i), {"alpha", "beta", "gamma"}));
    // Every item matches, so fewer rows than items can only mean the scan stopped early.
    const int found = static_cast<int>(OrgFindSimilarItems(x, 1, &doc).size());
    EXPECT_GT(found, 0);
    EXPECT_LT(found, count);
}

TEST(SimilarityTest, StopWordsMatchTheirTextFile) {
    // The compiled list is generated from links/stop_words.txt; the two must not drift apart.
    const QByteArray text = OrgReadFileBytes(OrgTestDataPath("../../links/stop_words.txt"));
    ASSERT_FALSE(text.isEmpty());
    QStringList words;
    for (const QString& line : QString::fromUtf8(text).split('\n')) {
        const QString word = line.trimmed();
        if (!word.isEmpty() && !word.startsWith('#'))
            words << word;
    }
    // The list has 467 entries, in the file's order; lines starting with '#' and blank lines are
    // not words.
    ASSERT_EQ(words.size(), 467);
    ASSERT_EQ(OrgStopWordCount(), 467);
    for (int i = 0; i < words.size(); ++i)
        EXPECT_EQ(OrgStopWordAt(i), words[i]);
    EXPECT_EQ(words.removeDuplicates(), 0);
    for (const char* word : {"yourselves", "whereupon", "dlaczego", "bardzo", "że", "więc"})
        EXPECT_TRUE(OrgIsStopWord(QString::fromUtf8(word))) << word;
    // Matching is case-sensitive, so "Bardzo" is not a stop word; the empty string is not one
    // either.
    for (const char* word : {"budget", "Bardzo", "car", ""})
        EXPECT_FALSE(OrgIsStopWord(QString::fromUtf8(word))) << word;
}
