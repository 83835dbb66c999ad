/*
 * Checks the model behind the item display pane and the helpers that move values between an item
 * and the pane. COrgDisplayPaneModel decides which tab (note, edit values, show values) is
 * available for the shown item and falls back to the note with advice text when needed. It also
 * tracks whether the values list or overview must be refilled, and times the blinking and removal
 * of the advice from the millisecond times it is given. The free functions build value and
 * overview rows, apply edited text to typed variables, and write a modified pane back to the
 * document's stored item, reporting reasons through the trace listener.
 */
#include "base/trace.h"
#include "store/document.h"
#include "store/undo_log.h"
#include "support/item_builder.h"
#include "views/display_pane_model.h"

#include <gtest/gtest.h>

namespace {

// The full advice returned when the edit-values tab is unavailable; the short form is what the
// pane itself shows.
const QString kLongEditValues = QStringLiteral(
    "Tab 'Edit values' is not available in this view or nothing is selected. Some tabs are only available "
    "in 'Contacts' view.");

TEST(DisplayPaneModelTest, AvailabilityFollowsTheItemAndItsUserFields) {
    struct Case {
        bool shown, contact, userFields;
        bool editValues, showValues;
    };
    // Each row is shown, contact, user fields, then the expected edit-values and show-values
    // availability: the note is always there, show values needs a shown item, and edit values also
    // needs the item to be a contact or to have user fields.
    const Case cases[] = {
        {false, false, false, false, false}, {false, true, true, false, false},
        {true, false, false, false, true},   {true, false, true, true, true},
        {true, true, false, true, true},
    };
    for (const Case& c : cases) {
        COrgDisplayPaneModel model;
        model.SetItemShown(c.shown, c.contact, c.userFields);
        EXPECT_TRUE(model.IsModeAvailable(OrgPaneModeNote));
        EXPECT_EQ(model.IsModeAvailable(OrgPaneModeEditValues), c.editValues)
            << c.shown << c.contact << c.userFields;
        EXPECT_EQ(model.IsModeAvailable(OrgPaneModeShowValues), c.showValues)
            << c.shown << c.contact << c.userFields;
    }
}

TEST(DisplayPaneModelTest, AnUnavailableTabFallsBackToTheNoteWithBothAdvices) {
    COrgDisplayPaneModel model;
    model.SetItemShown(true, false, false);
    // The second argument is the current time in milliseconds, which starts the advice clock.
    const auto change = model.SetMode(OrgPaneModeEditValues, 500);
    EXPECT_EQ(change.mode, OrgPaneModeNote);
    EXPECT_TRUE(change.fellBack);
    EXPECT_EQ(change.advice, kLongEditValues);
    EXPECT_EQ(change.shortAdvice, QStringLiteral("Tab unavailable in this view"));
    // The pane shows the short advice, while the change also carries the long text for the caller.
    EXPECT_EQ(model.ShownAdvice(), QStringLiteral("Tab unavailable in this view"));
    EXPECT_EQ(model.GetMode(), OrgPaneModeNote);
    EXPECT_EQ(model.Caption(), QStringLiteral("Note"));

    model.SetItemShown(false, false, false);
    const auto none = model.SetMode(OrgPaneModeShowValues, 600);
    EXPECT_EQ(none.mode, OrgPaneModeNote);
    EXPECT_TRUE(none.advice.startsWith(QStringLiteral("Tab 'Show values' is not available")));
    // With no item, the caption reports that instead of the tab name.
    EXPECT_EQ(model.Caption(), QStringLiteral("no item selected."));

    // An available mode clears whatever advice was showing.
    model.SetItemShown(true, true, false);
    // The item is now a shown contact, so edit values is available and the advice shown before is
    // cleared.
    const auto values = model.SetMode(OrgPaneModeEditValues, 700);
    EXPECT_EQ(values.mode, OrgPaneModeEditValues);
    EXPECT_FALSE(values.fellBack);
    EXPECT_FALSE(model.IsAdvicePending());
    EXPECT_EQ(model.ShownAdvice(), QString());
    EXPECT_EQ(model.Caption(), QStringLiteral("Edit values"));
}

TEST(DisplayPaneModelTest, ListAndOverviewAreRebuiltOnlyWhenShownAfterAChange) {
    COrgDisplayPaneModel model;
    model.SetItemShown(true, true, false);
    // The refill flags are true only on entering a tab whose content is stale: the first switch to
    // each values tab, and again after MarkContentsChanged. Staying on the note never asks for
    // either.
    EXPECT_FALSE(model.SetMode(OrgPaneModeNote, 0).refillValues);
    EXPECT_TRUE(model.SetMode(OrgPaneModeEditValues, 0).refillValues);
    EXPECT_FALSE(model.SetMode(OrgPaneModeEditValues, 0).refillValues);
    EXPECT_TRUE(model.SetMode(OrgPaneModeShowValues, 0).rebuildOverview);
    EXPECT_FALSE(model.SetMode(OrgPaneModeShowValues, 0).rebuildOverview);
    model.MarkContentsChanged();
    EXPECT_TRUE(model.SetMode(OrgPaneModeShowValues, 0).rebuildOverview);
    EXPECT_TRUE(model.SetMode(OrgPaneModeEditValues, 0).refillValues);
}

// Ticks every 100 ms from the moment the advice was set.
TEST(DisplayPaneModelTest, AdviceBlinksForASecondStaysTwoMoreThenGoes) {
    COrgDisplayPaneModel model;
    const qint64 start = 50'000;
    // SetAdvice shows the text immediately and starts a three-second period from start.
    model.SetAdvice(QStringLiteral("hint"), start);
    EXPECT_EQ(model.ShownAdvice(), QStringLiteral("hint")); // shown at once

    QStringList blinking;
    // During the first second the text and an empty string alternate on every tick, so no two
    // neighbouring ticks may match.
    for (qint64 t = 100; t < 1000; t += 100)
        blinking << model.Tick(start + t);
    EXPECT_TRUE(blinking.contains(QStringLiteral("hint")));
    EXPECT_TRUE(blinking.contains(QString()));
    for (int i = 1; i < blinking.size(); ++i)
        EXPECT_NE(blinking[i], blinking[i - 1]) << "tick " << i;

    // From 1000 ms through exactly 3000 ms the text stays steady and still counts as pending.
    for (qint64 t = 1000; t <= 3000; t += 100) {
        EXPECT_EQ(model.Tick(start + t), QStringLiteral("hint")) << t;
        EXPECT_TRUE(model.IsAdvicePending());
    }
    // One millisecond past three seconds it is gone, and later ticks stay empty.
    EXPECT_EQ(model.Tick(start + 3001), QString());
    EXPECT_FALSE(model.IsAdvicePending());
    EXPECT_EQ(model.Tick(start + 5000), QString());

    // A new advice starts its own three seconds.
    model.SetAdvice(QStringLiteral("again"), start + 6000);
    // 8500 is 2500 ms after the new advice, so it still shows; 9100 is 3100 ms after, so it has
    // gone.
    EXPECT_EQ(model.Tick(start + 8500), QStringLiteral("again"));
    EXPECT_EQ(model.Tick(start + 9100), QString());
}

TEST(DisplayPaneModelTest, ModifiedTraceNamesTheFirstReason) {
    struct Case {
        bool own, note, list;
        const char* trace;
    };
    // Own flag, note and list are checked in that order and only the first true one is named, so
    // the second row names m_bModified although all three are set.
    const Case cases[] = {
        {false, false, false, "not modified"},
        {true, true, true, "modified because:m_bModified"},
        {false, true, true, "modified because:m_cRichEditContents.GetModify()"},
        {false, false, true, "modified because:m_cListProperties.IsModified()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgPaneModifiedTrace(c.own, c.note, c.list), QString::fromLatin1(c.trace));
}

TEST(DisplayPaneModelTest, TabNamesAndToolTips) {
    EXPECT_EQ(OrgPaneTabName(OrgPaneModeNote), QStringLiteral("Note"));
    EXPECT_EQ(OrgPaneTabName(OrgPaneModeEditValues), QStringLiteral("Edit values"));
    EXPECT_EQ(OrgPaneTabName(OrgPaneModeShowValues), QStringLiteral("Show values"));
    EXPECT_EQ(OrgPaneTabToolTip(OrgPaneModeNote, false), QStringLiteral("edit item note"));
    EXPECT_EQ(OrgPaneTabToolTip(OrgPaneModeEditValues, true), QStringLiteral("edit item values"));
    EXPECT_EQ(OrgPaneTabToolTip(OrgPaneModeEditValues, false),
              QStringLiteral("edit item values (only if user-fields are available"));
    EXPECT_EQ(OrgPaneTabToolTip(OrgPaneModeShowValues, false), QStringLiteral("show all item's values"));
}

// User column of width 100; the kind argument is left out.
COrgColumnDef UserField(const char* name, const char* display = "") {
    return COrgColumnDef(QString::fromLatin1(name), QString::fromLatin1(display), 100, true);
}

TEST(DisplayPaneModelTest, ValueRowsAreContactFieldsThenUserFields) {
    COrgVar bytes;
    // A byte-memory variable, whose value row the pane marks as not editable.
    bytes.SetType(OrgVarByteMem, true);
    const COrgItem contact =
        COrgTestItem(OrgItemContact).Var("Nick", "Bo").Var("Shoe size", 44.5).Var("blob", bytes);
    const COrgColumnList fields = {UserField("Shoe size", "Shoes"), UserField("nick"), UserField("blob")};

    // Contact rows come first, one per name in OrgContactFieldNames, then a row for each user
    // field whose name is not a contact field.
    const std::vector<SOrgPaneValueRow> rows = OrgPaneValueRows(contact, fields);
    const qsizetype contactFields = OrgContactFieldNames().size();
    ASSERT_EQ(static_cast<qsizetype>(rows.size()), contactFields + 2); // "nick" is the contact field
    // Row 3 is the contact field Nick, filled from the item's variable.
    EXPECT_EQ(rows[3].variable, QStringLiteral("Nick"));
    EXPECT_EQ(rows[3].value, QStringLiteral("Bo"));
    // The first user-field row shows the display name as caption and the double formatted as 44.5.
    EXPECT_EQ(rows[static_cast<size_t>(contactFields)].caption, QStringLiteral("Shoes"));
    EXPECT_EQ(rows[static_cast<size_t>(contactFields)].value, QStringLiteral("44.5"));
    // The last row is the byte-memory blob, and it is read-only.
    EXPECT_FALSE(rows.back().editable);

    const COrgItem note = COrgTestItem(OrgItemNote);
    // A non-contact item has no contact rows, so it gets one row per user field, or none.
    EXPECT_TRUE(OrgPaneValueRows(note, {}).empty());
    EXPECT_EQ(OrgPaneValueRows(note, fields).size(), 3u);
}

TEST(DisplayPaneModelTest, EditedValuesKeepTheVariablesType) {
    // Each variable has a different type, and the applied text must be parsed into that type
    // rather than turning the variable into a string.
    COrgItem item = COrgTestItem(OrgItemUndefined).Var("d", 1.0).Var("n", 1).Var("b", false).Var("s", "old");
    // 'D' finds the variable 'd', so names match without regard to case.
    OrgPaneApplyValue(item, QStringLiteral("D"), QStringLiteral("2.5"));
    OrgPaneApplyValue(item, QStringLiteral("n"), QStringLiteral("42"));
    OrgPaneApplyValue(item, QStringLiteral("b"), QStringLiteral("true"));
    // Clearing an existing value keeps the variable as an empty string, while an empty value for
    // an unknown name creates nothing; a new name with text becomes a string variable.
    OrgPaneApplyValue(item, QStringLiteral("s"), QString());
    OrgPaneApplyValue(item, QStringLiteral("new"), QStringLiteral("text"));
    OrgPaneApplyValue(item, QStringLiteral("empty"), QString());

    EXPECT_EQ(item.Vars().Find(QStringLiteral("d"))->GetType(), OrgVarDouble);
    EXPECT_EQ(item.Vars().GetDouble(QStringLiteral("d")), 2.5);
    EXPECT_EQ(item.Vars().Find(QStringLiteral("n"))->GetType(), OrgVarInt64);
    EXPECT_EQ(item.Vars().GetInt64(QStringLiteral("n")), 42);
    EXPECT_EQ(item.Vars().Find(QStringLiteral("b"))->GetType(), OrgVarBool);
    EXPECT_TRUE(item.Vars().GetBool(QStringLiteral("b")));
    ASSERT_NE(item.Vars().Find(QStringLiteral("s")), nullptr);
    EXPECT_EQ(item.Vars().GetString(QStringLiteral("s")), QString());
    EXPECT_EQ(item.Vars().GetString(QStringLiteral("new")), QStringLiteral("text"));
    EXPECT_EQ(item.Vars().Find(QStringLiteral("empty")), nullptr);
}

TEST(DisplayPaneModelTest, OverviewListsColumnsOtherVariablesAndTheNote) {
    const COrgItem item = COrgTestItem(OrgItemNote, "Groceries")
                              .Var("Shop", "corner")
                              .Var("extra", "kept")
                              .Var("blank", QString())
                              .Body(R"({\rtf1 milk\par eggs})");
    const COrgColumnList available = {
        COrgColumnDef(QStringLiteral("org_title"), QStringLiteral("Title"), 100),
        COrgColumnDef(QStringLiteral("org_keywords"), QString(), 100), UserField("Shop", "Where")};
    // The rows are caption and value pairs: columns in available order with the display name where
    // there is one, then other variables, and the note last as plain text with CRLF line breaks.
    // org_keywords, between Title and Shop, gives no row for this item.
    const auto rows = OrgPaneOverview(item, available);
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("Title"), QStringLiteral("Groceries")},
        {QStringLiteral("Where"), QStringLiteral("corner")},
        {QStringLiteral("extra"), QStringLiteral("kept")},
        {QStringLiteral("Note"), QStringLiteral("milk\r\neggs")},
    };
    // Variables the program keeps for itself (the relations text) may follow "extra".
    ASSERT_GE(rows.size(), expected.size());
    EXPECT_EQ(rows[0], expected[0]);
    EXPECT_EQ(rows[1], expected[1]);
    EXPECT_EQ(rows[2], expected[2]);
    EXPECT_EQ(rows.back(), expected[3]);
}

class PaneWriteBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Captures every trace line into trace; TearDown removes the listener so no later test
        // calls into this destroyed fixture.
        OrgSetTraceListener([this](const QString& line) { trace << line; });
        // stored points at the document's own item, and copy stands for the item the pane is
        // showing; each test writes from copy and checks stored.
        stored = &doc.AddItem(COrgTestItem(OrgItemNote).Body(kBody).Var("Shop", "corner").Modified(kOld));
        copy = *stored;
    }
    void TearDown() override { OrgSetTraceListener({}); }

    // Clears the trace and counts calls of the edits callback, so tests can see whether the pane's
    // edits were collected at all.
    EOrgPaneUpdate Update(SOrgPaneModified modified, SOrgPaneEdits edits, COrgItem* target) {
        trace.clear();
        return OrgPaneUpdateItem(
            target, modified,
            [&] {
                ++collected;
                return edits;
            },
            &doc);
    }

    // The explicit length keeps the trailing NUL byte, so a byte-for-byte comparison shows whether
    // the body was rewritten.
    const QByteArray kBody = QByteArray("{\\rtf1\\ansi odd   spacing\\par}\r\n\0", 33);
    const COrgDateTime kOld = COrgDateTime::FromFields(2001, 2, 3);
    COrgDocument doc;
    COrgItem* stored = nullptr;
    COrgItem copy;
    QStringList trace;
    int collected = 0;
};

TEST_F(PaneWriteBackTest, AnUnmodifiedPaneWritesNothing) {
    // With nothing flagged as modified, the edits callback is never run, and the stored body and
    // timestamp stay as they were.
    EXPECT_EQ(Update({}, {}, &copy), EOrgPaneUpdate::NotModified);
    EXPECT_EQ(trace, QStringList({"COrgDisplayingItemDlg::UpdateCurItemInMainTable", "not modified"}));
    EXPECT_EQ(collected, 0);
    EXPECT_EQ(stored->GetBody().ToByteArray(), kBody);
    EXPECT_EQ(stored->GetModified(), kOld);
}

TEST_F(PaneWriteBackTest, EditsGoIntoTheStoredItemWithoutAnActivityEntry) {
    // Taken before the write, so the test can show that no undo-log entry is added.
    const int undoEntries = OrgUndoLog().GetCount();
    // Meanwhile something else changed the stored item: that change must survive.
    stored->Vars().SetString(QStringLiteral("reminder_d_last"), QStringLiteral("set elsewhere"));
    // Only the note flag is set, yet the values are written too.
    SOrgPaneEdits edits;
    edits.body = QByteArray("{\\rtf1 new}");
    edits.values = {{QStringLiteral("Shop"), QStringLiteral("market")}};
    SOrgPaneModified modified;
    modified.note = true;
    EXPECT_EQ(Update(modified, edits, &copy), EOrgPaneUpdate::Written);
    EXPECT_EQ(trace, QStringList({"COrgDisplayingItemDlg::UpdateCurItemInMainTable",
                                  "modified because:m_cRichEditContents.GetModify()"}));
    EXPECT_EQ(stored->GetBody().ToByteArray(), QByteArray("{\\rtf1 new}"));
    EXPECT_EQ(stored->Vars().GetString(QStringLiteral("Shop")), QStringLiteral("market"));
    // The variable set on the stored item after the copy was taken survives, so the write merges
    // the pane's values rather than copying the whole item over.
    EXPECT_EQ(stored->Vars().GetString(QStringLiteral("reminder_d_last")), QStringLiteral("set elsewhere"));
    // The stored modified time changes, and the copy takes over both the new body and that time.
    EXPECT_NE(stored->GetModified(), kOld);
    EXPECT_EQ(copy.GetBody().ToByteArray(), QByteArray("{\\rtf1 new}"));
    EXPECT_EQ(copy.GetModified(), stored->GetModified());
    EXPECT_EQ(OrgUndoLog().GetCount(), undoEntries);
}

TEST_F(PaneWriteBackTest, OnlyAnEditedNoteReplacesTheBody) {
    SOrgPaneEdits edits;
    edits.values = {{QStringLiteral("Shop"), QStringLiteral("market")}};
    SOrgPaneModified modified;
    modified.list = true;
    EXPECT_EQ(Update(modified, edits, &copy), EOrgPaneUpdate::Written);
    // With only the list flagged, the body stays byte-identical, trailing NUL included.
    EXPECT_EQ(stored->GetBody().ToByteArray(), kBody);
    EXPECT_EQ(stored->Vars().GetString(QStringLiteral("Shop")), QStringLiteral("market"));
}

TEST_F(PaneWriteBackTest, AGoneItemOrNoItemIsTraced) {
    SOrgPaneModified modified;
    modified.ownFlag = true;
    // A fresh GUID makes the copy an item the document does not hold, so nothing is written and
    // the stored item keeps its old time.
    COrgItem orphan = copy;
    orphan.CreateGuid();
    EXPECT_EQ(Update(modified, {}, &orphan), EOrgPaneUpdate::NotFound);
    EXPECT_EQ(trace.last(), QStringLiteral("item not found!"));
    EXPECT_EQ(stored->GetModified(), kOld);

    // A null item is reported after the reason line, with the leading space the trace uses.
    EXPECT_EQ(Update(modified, {}, nullptr), EOrgPaneUpdate::InvalidItem);
    EXPECT_EQ(trace, QStringList({"COrgDisplayingItemDlg::UpdateCurItemInMainTable",
                                  "modified because:m_bModified", " invalid item"}));
}

} // namespace
