/*
 * Tests COrgItem: its default values, the one-time move of legacy priority flags into the priority
 * byte, setter limits, lookup of built-in and user variables by name, the plain-text cache, GUID
 * creation, and the binary format read and written through COrgArchive. Write and RichItem are
 * shared helpers. A read always starts from an item built with COrgForReading, which is then
 * passed to the same Serialize call that writes. Clock, trace and GUID hooks are swapped in for
 * single tests and reset with an empty function before the checks. The last test pins down when an
 * item's revision must change.
 */
#include "base/trace.h"
#include "platform/guid.h"
#include "store/archive.h"
#include "store/item.h"
#include "support/item_builder.h"

#include <gtest/gtest.h>

namespace {
// Takes the item by value because Serialize into a writing archive can change it: the first write
// renders relations into a variable. Returns the bytes written.
QByteArray Write(COrgItem item) {
    COrgArchive ar;
    item.Serialize(ar);
    return ar.Data();
}

// An item with every field set to something other than its default.
COrgItem RichItem() {
    // A one-element list variable, so a nested variable goes through the round trip.
    COrgVar list;
    list.SetType(OrgVarList, true);
    list.GetList()->Add(COrgVar(qint64(1)));
    COrgRelation link;
    link.kind = OrgRelationItem;
    link.target = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
    link.title = QStringLiteral("Budget");
    // Each builder call moves one field away from its default, so a field the format drops or
    // misreads makes the round-trip comparison fail.
    COrgItem item = COrgTestItem(OrgItemTask, "Zażółć gęślą jaźń")
                        .Keywords({"work", "urgent"})
                        .In({"\\Work", "\\Home\\Garden"})
                        .Body("{\\rtf1\\ansi Hello\\par}")
                        .Completion(30)
                        .Priority(70)
                        .Flag(kOrgFlagDeadline)
                        .From(COrgDateTime::FromFields(2026, 12, 24, 18, 0))
                        .To(COrgDateTime(46015.875, COrgDateTime::Invalid))
                        .Var("First name", "Ann")
                        .Var("nested", list)
                        .Relations({link});
    // The reserved slots are public and have no setter. Only some indexes are set and the others
    // stay at their defaults, so a swapped index breaks equality.
    item.m_reservedText[0] = QStringLiteral("r1");
    item.m_reservedText[2] = QStringLiteral("r3");
    item.m_reservedNumber[1] = -7;
    item.m_reservedByte[1] = 9;
    return item;
}
} // namespace

TEST(Item, Defaults) {
    const COrgItem item;
    EXPECT_EQ(item.GetType(), 0);
    // The raw flags still hold 0x2 here. The priority read further down converts it, which is why
    // the flags read 0 afterwards.
    EXPECT_EQ(item.GetFlags(), 2u);
    EXPECT_EQ(item.GetCompletion(), 0);
    EXPECT_EQ(item.GetTaskStart(), COrgDateTime(0.0));
    EXPECT_EQ(item.GetTaskEnd(), COrgDateTime(0.0));
    // Created and modified start equal.
    EXPECT_EQ(item.GetCreated(), item.GetModified());
    // An item starts with index -1 and no GUID; CreateGuid has to be called to get one.
    EXPECT_EQ(item.GetIndex(), -1);
    EXPECT_TRUE(item.GetGuid().isEmpty());
    EXPECT_EQ(item.GetPriority(), 50);
    EXPECT_EQ(item.GetFlags(), 0u); // the first read moved the old normal priority into the byte
}

// GetPriority converts legacy flags once. 0x2 gives 50 and wins over 0x4, 0x4 gives 100 and 0x1
// gives 0, and the bit used is cleared. Other bits such as 0x400 and 0x8 stay. With no legacy bit
// the byte is used, and 200 reads as 100.
TEST(Item, LegacyPriorityConversion) {
    struct Case {
        quint32 flags;
        int priorityByte;
        int expected;
        quint32 flagsAfter;
    };
    const Case cases[] = {{0x4 | 0x400, 30, 100, 0x400},
                          {0x1, 80, 0, 0},
                          {0x2 | 0x4, 30, 50, 0},
                          {0x0, 30, 30, 0},
                          {0x0, 200, 100, 0},
                          {0x8, 60, 60, 0x8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        COrgItem item;
        item.SetFlags(c.flags);
        // Stores the byte as an old file held it; the conversion runs on the next GetPriority.
        item.UpgradeSetPriority(static_cast<quint8>(c.priorityByte));
        EXPECT_EQ(item.GetPriority(), c.expected);
        EXPECT_EQ(item.GetFlags(), c.flagsAfter);
        EXPECT_EQ(item.GetPriority(), c.expected); // stable on the second read
    }
}

// A completion above 100 is ignored and 40 is kept, but a priority above 100 is clamped.
// SetPriorityLevel maps -1, 0 and 1 to 0, 50 and 100, and 2 also gives 100.
TEST(Item, SetterRules) {
    COrgItem item;
    item.SetCompletion(40);
    item.SetCompletion(101);
    EXPECT_EQ(item.GetCompletion(), 40);
    item.SetPriority(250);
    EXPECT_EQ(item.GetPriority(), 100);
    item.SetPriorityLevel(-1);
    EXPECT_EQ(item.GetPriority(), 0);
    item.SetPriorityLevel(0);
    EXPECT_EQ(item.GetPriority(), 50);
    item.SetPriorityLevel(1);
    EXPECT_EQ(item.GetPriority(), 100);
    item.SetPriorityLevel(2);
    EXPECT_EQ(item.GetPriority(), 100);
}

TEST(Item, SettersStampModified) {
    // The first hook fixes creation at 8:00 on the first day; the second hook times the later
    // edit.
    OrgSetNowForTests([] { return QDateTime(QDate(2020, 1, 1), QTime(8, 0)); });
    COrgItem item;
    const COrgDateTime created = item.GetCreated();
    OrgSetNowForTests([] { return QDateTime(QDate(2020, 1, 2), QTime(9, 0)); });
    item.SetTitle(QStringLiteral("x"));
    // The real clock comes back before any check runs, so the fake time cannot reach other tests.
    OrgSetNowForTests({});
    EXPECT_EQ(item.GetCreated(), created);
    EXPECT_EQ(item.GetModified(), COrgDateTime::FromFields(2020, 1, 2, 9, 0));
}

TEST(Item, StandardVariables) {
    COrgItem item = RichItem();
    // Names match without regard to case, both for built-ins like ORG_PRIORITY and for user
    // variables like First name. Folders are joined with ';' and keywords with ','. The title
    // keeps its non-Latin letters, and the plain text comes from the RTF body. An unknown name
    // gives type OrgVarNone with empty text.
    item.SetType(OrgItemContact);
    struct Case {
        const char* name;
        quint8 type;
        QString text;
    };
    const Case cases[] = {
        {"ORG_PRIORITY", OrgVarInt64, "70"},
        {"org_item_type", OrgVarString, "Contact"},
        {"org_folders", OrgVarString, "\\Work;\\Home\\Garden"},
        {"org_keywords", OrgVarString, "work,urgent"},
        {"org_completion", OrgVarInt64, "30"},
        {"Org_Title", OrgVarString, QString::fromUtf8("Zażółć gęślą jaźń")},
        {"org_guid", OrgVarString, item.GetGuid()},
        {"first NAME", OrgVarString, "Ann"},
        {"org_contents_plain_text", OrgVarString, "Hello"},
        {"no such name", OrgVarNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COrgVar var = item.GetVariable(QString::fromLatin1(c.name));
        EXPECT_EQ(var.GetType(), c.type);
        EXPECT_EQ(var.GetString(), c.text);
    }
    // org_taskstart carries the date as a double, so it is compared through GetDouble rather than
    // as text.
    EXPECT_EQ(item.GetVariable(QStringLiteral("org_taskstart")).GetDouble(), item.GetTaskStart().GetDouble());
    COrgItem other;
    // 9 is a type value with no name, so org_item_type reads as an empty string.
    other.SetType(9);
    EXPECT_EQ(other.GetVariable(QStringLiteral("org_item_type")).GetString(), QString());
}

// Only the time of day is kept from start and end, and the date comes from the clock's today. So
// 22:15 and 02:00 both land on the 12th, even though the end lies on the day after the start.
TEST(Item, TimeOfDayVariablesUseToday) {
    OrgSetNowForTests([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    COrgItem item;
    item.SetTaskStart(COrgDateTime::FromFields(2020, 5, 5, 22, 15));
    item.SetTaskEnd(COrgDateTime::FromFields(2020, 5, 6, 2, 0));
    const double start = item.GetVariable(QStringLiteral("org_taskstart_time")).GetDouble();
    const double end = item.GetVariable(QStringLiteral("org_taskend_time")).GetDouble();
    OrgSetNowForTests({});
    EXPECT_EQ(COrgDateTime(start).ToQDateTime(), QDateTime(QDate(2026, 12, 12), QTime(22, 15)));
    EXPECT_EQ(COrgDateTime(end).ToQDateTime(), QDateTime(QDate(2026, 12, 12), QTime(2, 0)));
}

// SetBody drops the cached plain text; without that, the second read would still give "one". An
// item with no body yields a null string.
TEST(Item, PlainTextIsCachedUntilTheBodyChanges) {
    COrgItem item;
    item.SetBody("{\\rtf1 one}");
    EXPECT_EQ(item.GetPlainText(), QStringLiteral("one"));
    item.SetBody("{\\rtf1 two}");
    EXPECT_EQ(item.GetPlainText(), QStringLiteral("two"));
    COrgItem empty;
    EXPECT_EQ(empty.GetPlainText(), QString());
}

TEST(Item, GuidCreationAndFailureTrace) {
    COrgItem item;
    ASSERT_TRUE(item.CreateGuid());
    // 38 characters is the braced GUID form: 32 hex digits, four dashes and two braces.
    EXPECT_EQ(item.GetGuid().size(), 38);
    EXPECT_TRUE(item.GetGuid().startsWith(QLatin1Char('{')));

    QStringList trace;
    OrgSetTraceListener([&](const QString& line) { trace << line; });
    // A generator that returns a null QUuid makes CreateGuid fail and leave the GUID empty. It
    // also sends an error line to the trace listener.
    OrgSetGuidGenerator([] { return QUuid(); });
    COrgItem failed;
    EXPECT_FALSE(failed.CreateGuid());
    // Both hooks go back to their defaults before the checks, so other tests get real GUIDs and no
    // listener.
    OrgSetGuidGenerator({});
    OrgSetTraceListener({});
    EXPECT_TRUE(failed.GetGuid().isEmpty());
    EXPECT_TRUE(trace.contains(QStringLiteral("Error: COrgItem, failed creating new GUID")));
}

TEST(Item, BinaryRoundTripIsExact) {
    COrgItem item = RichItem();
    COrgArchive out;
    // The compared item is the one after writing, and the reader must rebuild exactly one relation
    // from org_relations.
    item.Serialize(out); // writing renders the relations into org_relations
    const QByteArray bytes = out.Data();
    COrgArchive in(bytes);
    COrgItem back{COrgForReading{}};
    back.Serialize(in);
    // Zero remaining bytes shows that the reader consumed exactly what the writer produced.
    // Writing the read item again must give the same bytes.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back, item);
    EXPECT_EQ(back.GetRelations().size(), 1);
    EXPECT_EQ(Write(back), bytes);
}

TEST(Item, LayoutStartsWithTypeAndEndsWithPriority) {
    COrgItem item;
    item.SetType(OrgItemNote);
    item.SetPriority(77);
    item.m_reservedByte[0] = 1;
    item.m_reservedByte[1] = 2;
    const QByteArray bytes = Write(item);
    // The type fills the first four bytes, low byte first, so a note reads 03 00 00 00. The last
    // three bytes are the priority 77 (0x4d) and reserved bytes 1 and 2.
    EXPECT_EQ(bytes.left(4).toHex(), QByteArray("03000000"));
    EXPECT_EQ(bytes.right(3).toHex(), QByteArray("4d0102"));
}

TEST(Item, RelationsTextKeptAsReadUntilChanged) {
    // A file whose relations text our encoder would write differently: "&" unescaped and a short row.
    const auto str = [](QString text) {
        COrgArchive ar;
        ar.String(text);
        return ar.Data();
    };
    // These bytes come before the org_relations value in a default item's output; the hand-made
    // value is spliced in right after them.
    const QByteArray name = str(QStringLiteral("org_relations")) + QByteArray("\x06\0\0\0\0", 5);
    // Two rows split by '|'. The first has a target holding a raw '&'. The second has only two
    // fields and is dropped on reading.
    const QString odd = QStringLiteral("2,C:\\a&b,t,c,,,|1,x");
    QByteArray bytes = Write(COrgItem());
    // A default item stores an empty relations string, and the replace swaps it for the odd text.
    ASSERT_TRUE(bytes.contains(name + str(QString())));
    bytes.replace(name + str(QString()), name + str(odd));

    COrgArchive in(bytes);
    COrgItem back{COrgForReading{}};
    back.Serialize(in);
    ASSERT_EQ(back.GetRelations().size(), 1); // the short row is skipped
    EXPECT_EQ(back.GetRelations()[0].target, QStringLiteral("C:\\a&b"));
    // While the relations are unchanged, the text is written back exactly as read, not re-encoded.
    EXPECT_EQ(Write(back), bytes);

    // Once SetRelations runs, the text is re-encoded from the list. '&' becomes &amp;, an empty
    // title becomes "no title", and the dropped row is gone.
    COrgRelationList changed = back.GetRelations();
    changed[0].title.clear();
    back.SetRelations(changed);
    EXPECT_EQ(back.GetVariable(QStringLiteral("org_relations")).GetString(),
              QStringLiteral("2,C:\\a&amp;b,no title,c,,,"));
}

TEST(Item, EveryStrictPrefixIsRejected) {
    const QByteArray bytes = Write(RichItem());
    // Every length from 0 up to one byte short must throw COrgArchiveError, so a truncated file
    // never reads as a shorter valid item.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        COrgArchive in(bytes.left(n));
        COrgItem item{COrgForReading{}};
        EXPECT_THROW(item.Serialize(in), COrgArchiveError) << n;
    }
}

// Caches of what an item shows are kept while its revision stays: it must change with every
// change of content, and only then.
TEST(Item, RevisionChangesWithTheContentOnly) {
    COrgItem item;
    const quint64 first = item.Revision();
    const COrgItem copy = item;
    EXPECT_EQ(copy.Revision(), first); // the same content
    // Two items built separately get different revisions, while a copy shares its source's
    // revision.
    EXPECT_NE(COrgItem().Revision(), COrgItem().Revision());
    item.SetTitle("x");
    EXPECT_NE(item.Revision(), first);
    const quint64 titled = item.Revision();
    // An edit through the Vars() accessor also counts as a change.
    item.Vars().SetString("a", "b");
    EXPECT_NE(item.Revision(), titled);

    COrgItem moved = std::move(item);
    EXPECT_NE(item.Revision(), moved.Revision()); // the moved-from item lost its content

    // Writing changes nothing, except the first time the relations go into their variable; a
    // read gives a new revision.
    COrgItem stored = RichItem();
    // RichItem's relations are not yet rendered, so the first write changes the item and its
    // revision. The second write finds them rendered and leaves the revision alone.
    const quint64 before = stored.Revision();
    COrgArchive once;
    stored.Serialize(once);
    const quint64 written = stored.Revision();
    EXPECT_NE(written, before);
    COrgArchive twice;
    stored.Serialize(twice);
    EXPECT_EQ(stored.Revision(), written);
    const QByteArray bytes = twice.Data();
    COrgArchive in(bytes);
    COrgItem back{COrgForReading{}};
    // A reading item gets one revision at construction and another once Serialize has filled it.
    const quint64 fresh = back.Revision();
    back.Serialize(in);
    EXPECT_NE(back.Revision(), fresh);
}
