// What the finding tools keep between searches only spares them reading items: whatever they find
// with it they must find without it, on varied data and after every kind of change to an item.
#include "finding/live_filter.h"
#include "finding/quick_search.h"
#include "finding/search_index.h"
#include "finding/search_tool.h"
#include "tests/finding/finding_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Words with the awkward cases in them: capitals, letters beyond ASCII (one whose lower case is
// two characters, the Kelvin sign whose lower case is ASCII), punctuation inside a word, digits.
const QStringList kVocabulary = {
    "Budget",    "budget", "plan",     "meeting",  "dentist",     "Report", "re-port", "e-mail",
    "café",      "CAFÉ",   "İstanbul", "istanbul", "\u212Aelvin", "kelvin", "Straße",  "STRASSE",
    "ΣΟΦΙΑ",     "σοφία",  "zebra",    "x1",       "2024",        "3.14",   "red",     "apple",
    "red apple", "home",   "work",     "homework", "net",
};

// Draws the given number of vocabulary entries (repeats allowed) and joins them; the separator is
// chosen once per call, a comma about one time in four.
QString Pick(std::mt19937& random, int words) {
    QStringList parts;
    for (int i = 0; i < words; ++i)
        parts << kVocabulary[static_cast<qsizetype>(random() % kVocabulary.size())];
    return parts.join(random() % 4 == 0 ? QStringLiteral(", ") : QStringLiteral(" "));
}

// Items of every type in a few folders, with titles, keywords, variables of several types and
// notes made from the words above.
void Fill(COrgDocument& doc, int count) {
    // A fixed seed makes every run build the same items, so a failing query can be reproduced.
    std::mt19937 random(18);
    const QStringList folders = {"\\", "\\Work", "\\Work\\Archive", "\\Home"};
    for (int i = 0; i < count; ++i) {
        // Types are the four consecutive values starting at OrgItemTask.
        const int type = OrgItemTask + static_cast<int>(random() % 4);
        COrgTestItem item(type, Pick(random, 1 + static_cast<int>(random() % 3)));
        // Each item lies in one of four folders, the root and a nested archive included, so scoped
        // searches meet both direct and deeper items.
        item.In({folders[static_cast<qsizetype>(random() % folders.size())]});
        if (random() % 2)
            item.Keywords(QStringList{Pick(random, 1), Pick(random, 1)});
        // Variables of string, integer, floating and boolean values let queries such as "14",
        // "3.1" and "true" find text that comes from formatted values.
        if (random() % 3 == 0)
            item.Var("City", Pick(random, 2));
        if (random() % 3 == 0)
            item.Var("Count", static_cast<qint64>(random() % 5000));
        if (random() % 4 == 0)
            item.Var("Ratio", (random() % 1000) / 7.0);
        if (random() % 5 == 0)
            item.Var("Done", random() % 2 == 0);
        // About half the items get an RTF note of six picked words.
        if (random() % 2)
            item.Body(OrgTestRtf(Pick(random, 6).toUtf8().constData()));
        OrgTestAddItem(doc, item);
    }
}

// Every prefix of each word, as the user types it, plus texts that span words and blanks.
QStringList Queries() {
    // Every prefix of every word, as typed one letter at a time: "plan" gives p, pl, pla and plan.
    QStringList queries;
    for (const QString& word : kVocabulary) {
        for (qsizetype n = 1; n <= word.size(); ++n)
            queries << word.left(n);
    }
    // The added queries cover words out of order, words absent from the data, blanks or
    // punctuation alone, a lone Greek letter, and a dotted i.
    queries << "red apple"
            << "apple red"
            << "zebra crossing"
            << "get pla"
            << "budget, plan"
            << "-port"
            << "e-"
            << "  "
            << ","
            << "é"
            << "i̇stanbul"
            << "ss"
            << "σ"
            << "14"
            << "true"
            << "3.1"
            << "nothing";
    return queries;
}

struct SQuickOutcome {
    // Guid, text, score and out-of-scope flag per result, so equality compares order and scores as
    // well as which items were found.
    std::vector<std::tuple<QString, QString, double, bool>> results;
    // Stays -1 until taken from SeparatorPosition.
    int separator = -1;
    bool operator==(const SQuickOutcome&) const = default;
};

// index: false reads every item; true asks the index at once, before any item is read.
SQuickOutcome Quick(COrgDocument& doc, const QString& folder, int type, const QString& typed, bool index) {
    COrgQuickSearch search;
    search.SetScope(folder, type);
    // No time limit: the reference must read every note, whatever the machine.
    search.SetNoteBudgetMs(1000000);
    // The only setting that differs between the runs compared.
    search.SetUseIndex(index);
    search.SetPlainReads(0);
    search.Search(typed, &doc);
    SQuickOutcome outcome;
    for (const SOrgQuickSearchResult& result : search.Results())
        outcome.results.emplace_back(result.guid, result.text, result.score, result.outOfScope);
    outcome.separator = search.SeparatorPosition();
    return outcome;
}

void ExpectQuickSame(COrgDocument& doc, const QStringList& queries) {
    // The root with type 0, and three folders each with one item type, the nested archive among
    // them.
    const std::vector<std::pair<QString, int>> scopes = {
        {"\\", 0}, {"\\Work", OrgItemToDo}, {"\\Home", OrgItemContact}, {"\\Work\\Archive", OrgItemNote}};
    for (const auto& [folder, type] : scopes) {
        for (const QString& query : queries) {
            // Results must match exactly, order and scores included, for every query in every
            // scope.
            EXPECT_EQ(Quick(doc, folder, type, query, true), Quick(doc, folder, type, query, false))
                << qPrintable(query) << " in " << qPrintable(folder);
        }
    }
}

// Searches from the root with type 0, copying all kOrgSearchCriterionCount criteria, empty ones
// included.
QStringList Find(COrgDocument& doc, const COrgSearchCriteriaArray& criteria, int mode, bool index) {
    COrgSearchTool tool(&doc);
    tool.Open("\\", 0);
    for (int i = 0; i < kOrgSearchCriterionCount; ++i)
        tool.SetCriterion(i, criteria[i].field, criteria[i].text);
    tool.SetMatchMode(mode);
    tool.SetUseIndex(index);
    tool.Find();
    return tool.Results();
}

class SearchIndexTest : public ::testing::Test {
protected:
    // Drops every shared index after each test, so an index built over one test's document cannot
    // reach the next.
    void TearDown() override { COrgSearchIndex::ReleaseAll(); }
    COrgDocument m_doc;
};

TEST_F(SearchIndexTest, QuickSearchFindsTheSameWithAndWithoutTheIndex) {
    Fill(m_doc, 1500);
    ExpectQuickSame(m_doc, Queries());
}

TEST_F(SearchIndexTest, SearchToolFindsTheSameWithAndWithoutTheIndex) {
    Fill(m_doc, 1500);
    const QString city = QStringLiteral("City");
    // The sets combine any-part, title, note and keyword fields with a variable name, an empty
    // field name and a field named org_folders; each set runs in both match modes.
    const std::vector<COrgSearchCriteriaArray> criteria = {
        {{{kOrgFieldAnyPart, "dentist"}}},
        {{{kOrgFieldAnyPart, "zebra crossing"}}},
        {{{kOrgFieldAnyPart, "caf"}, {kOrgFieldTitle, "budget"}}},
        {{{kOrgFieldNote, "red apple"}, {kOrgFieldKeywords, "home work"}}},
        {{{kOrgFieldKeywords, "zebra"}, {city, "plan"}}},
        {{{kOrgFieldTitle, "zebra"}, {QString(), "x"}}},
        {{{kOrgFieldAnyPart, "4"}, {kOrgFieldAnyPart, "straße"}}},
        {{{kOrgFieldAnyPart, "-"}, {kOrgFieldAnyPart, "ΣΟΦ"}}},
        {{{"org_folders", "archive"}, {kOrgFieldTitle, "net"}}},
    };
    for (const COrgSearchCriteriaArray& set : criteria) {
        for (const int mode : {OrgSearchMatchAll, OrgSearchMatchAny}) {
            EXPECT_EQ(Find(m_doc, set, mode, true), Find(m_doc, set, mode, false))
                << qPrintable(set[0].field) << " " << qPrintable(set[0].text) << " mode " << mode;
        }
    }
}

// Each change reaches the next search at once, whichever way it was made.
TEST_F(SearchIndexTest, AChangedItemIsSeenAtOnce) {
    Fill(m_doc, 200);
    const QString added = OrgTestAddItem(m_doc, COrgTestItem(OrgItemNote, "plain"));
    // Checks that indexed and plain searches agree on every call, then reports whether the added
    // item is among the indexed results.
    const auto found = [this, &added](const QString& typed) {
        const SQuickOutcome outcome = Quick(m_doc, "\\", 0, typed, true);
        EXPECT_EQ(outcome, Quick(m_doc, "\\", 0, typed, false)) << qPrintable(typed);
        return std::any_of(outcome.results.begin(), outcome.results.end(),
                           [&added](const auto& result) { return std::get<0>(result) == added; });
    };
    // No vocabulary word contains quokka, so the added item must not match before any change.
    EXPECT_FALSE(found("quokka"));

    struct Change {
        const char* what;
        std::function<void(COrgItem&)> apply;
    };
    // Each change takes its own route: setters, the variable list, writing a variable through the
    // reference GetAt returns, and assigning a whole new item.
    const Change changes[] = {
        {"title", [](COrgItem& i) { i.SetTitle("A quokka"); }},
        {"keywords", [](COrgItem& i) { i.SetKeywords({"Quokka"}); }},
        {"variable", [](COrgItem& i) { i.Vars().SetString("Nick", "quokka"); }},
        {"variable changed in place",
         [](COrgItem& i) { i.Vars().GetAt(0) = COrgVar(QStringLiteral("quokka")); }},
        {"note", [](COrgItem& i) { i.SetBody(OrgTestRtf("a quokka smiles")); }},
        {"copy assigned",
         [](COrgItem& i) {
             // The assigned item keeps the old guid and index, so the document still finds it
             // where it stood.
             const int index = i.GetIndex();
             i = COrgTestItem(OrgItemNote, "quokka").Guid(i.GetGuid()).Item();
             i.SetIndex(index);
         }},
    };
    for (const Change& change : changes) {
        // Each round first clears title, keywords, variables and note so that the previous change
        // no longer matches, and checks that before applying the next.
        COrgItem& item = *m_doc.FindItemByGuid(added);
        item.SetTitle("plain");
        item.SetKeywords({});
        item.Vars().RemoveAll();
        // Leaves exactly one variable, so GetAt(0) in the in-place change has an element to
        // overwrite.
        item.Vars().SetString("Other", "none");
        item.SetBody(QByteArray());
        EXPECT_FALSE(found("quokka")) << change.what;
        change.apply(item);
        EXPECT_TRUE(found("quokka")) << change.what;
    }

    // Items shifted by a removal, and items added, are read where they now stand.
    m_doc.RemoveItemAt(0);
    EXPECT_TRUE(found("quokka"));
    OrgTestAddItem(m_doc, COrgTestItem(OrgItemTask, "Another quokka"));
    // The added task plus the earlier item make two hits.
    EXPECT_EQ(Quick(m_doc, "\\", 0, "quokka", true).results.size(), 2u);
    // Removing the last item, the task just added, leaves one hit.
    m_doc.RemoveItemAt(m_doc.GetItemCount() - 1);
    EXPECT_EQ(Quick(m_doc, "\\", 0, "quokka", true).results.size(), 1u);

    // The search tool shares the index.
    COrgSearchCriteriaArray criteria;
    // Only the first criterion is set; the others stay empty.
    criteria[0] = {kOrgFieldAnyPart, "quokka"};
    EXPECT_EQ(Find(m_doc, criteria, OrgSearchMatchAll, true), QStringList{added});
    // After the retitle, the indexed and plain search tools must still agree.
    m_doc.FindItemByGuid(added)->SetTitle("plain again");
    EXPECT_EQ(Find(m_doc, criteria, OrgSearchMatchAll, true),
              Find(m_doc, criteria, OrgSearchMatchAll, false));
}

// A new document where a closed one stood, with items of the same content, is read afresh.
TEST_F(SearchIndexTest, ADocumentInTheSamePlaceIsNotTakenForTheOldOne) {
    // Each round frees its document, and the next may stand where it stood; only round 1 holds
    // quokka, so an index kept from a freed document would show as a wrong count.
    for (int round = 0; round < 3; ++round) {
        auto doc = std::make_unique<COrgDocument>();
        OrgTestAddItem(*doc, COrgTestItem(OrgItemNote, round == 1 ? "quokka" : "plain"));
        EXPECT_EQ(Quick(*doc, "\\", 0, "quokka", true).results.size(), round == 1 ? 1u : 0u);
    }
}

// Five folders (one differing from \Work only in case, one that does not exist), three types and
// both subfolder settings: 5 × 3 × 2 = 30 scopes.
std::vector<SOrgFilterScope> Scopes() {
    std::vector<SOrgFilterScope> scopes;
    for (const char* folder : {"\\", "\\Work", "\\work", "\\Home", "\\Nowhere"}) {
        for (const int type : {0, int(OrgItemTask), int(OrgItemContact)}) {
            for (const bool below : {true, false})
                scopes.push_back({folder, type, below});
        }
    }
    return scopes;
}

void ExpectKeywordsSame(const COrgDocument& doc) {
    for (const SOrgFilterScope& scope : Scopes()) {
        // The index's keyword table must equal a direct count over the items in every scope.
        EXPECT_EQ(COrgSearchIndex::For(doc)->CountKeywords(scope), OrgCountKeywords(doc, scope))
            << qPrintable(scope.folderPath) << " type " << scope.itemType << " below "
            << scope.includeSubfolders;
    }
}

TEST_F(SearchIndexTest, KeywordTableIsTheSameAsCountingTheItems) {
    Fill(m_doc, 1500);
    // Keywords named twice by one item, and differing only in case.
    OrgTestAddItem(m_doc, COrgTestItem(OrgItemTask, "t").Keywords({"Work", "work", "Work"}).In({"\\Work"}));
    ExpectKeywordsSame(m_doc);

    // Changes of keywords, folders and type are counted at once.
    COrgItem& first = m_doc.GetItemAt(0);
    // A keyword named twice by one item, as in the table test, plus one from the vocabulary.
    first.SetKeywords({"fresh", "fresh", "budget"});
    ExpectKeywordsSame(m_doc);
    first.SetFolders({"\\Home", "\\Work\\Archive"});
    ExpectKeywordsSame(m_doc);
    first.SetType(OrgItemContact);
    ExpectKeywordsSame(m_doc);
    // Removing item 1 shifts every later item down one place, and the table must follow.
    m_doc.RemoveItemAt(1);
    ExpectKeywordsSame(m_doc);
}

// One set of settings applied to both the kept filter and a fresh one; rows are positions in the
// keyword table to select.
struct SFilterSettings {
    SOrgFilterScope scope;
    bool textOn = true;
    QString text;
    bool keywordsOn = false;
    int mode = OrgFilterMatchAny;
    std::vector<int> rows;
};

// Scope and selected rows are set only when they differ from the filter's current ones; the
// remaining settings are applied every time.
void Configure(COrgLiveFilter& filter, const SFilterSettings& settings) {
    if (filter.Scope() != settings.scope)
        filter.SetScope(settings.scope.folderPath, settings.scope.itemType, settings.scope.includeSubfolders);
    filter.SetKeywordFilterActive(settings.keywordsOn);
    filter.SetMatchMode(settings.mode);
    std::vector<int> selected;
    for (int row = 0; row < static_cast<int>(filter.KeywordTable().size()); ++row) {
        if (filter.IsSelected(row))
            selected.push_back(row);
    }
    if (selected != settings.rows)
        filter.SetSelectedRows(settings.rows);
    filter.SetTextFilterActive(settings.textOn);
    filter.SetText(settings.text);
}

// The filter that kept its answers through every change says what a new one says.
void ExpectFilterSame(COrgDocument& doc, const COrgLiveFilter& kept, const SFilterSettings& settings,
                      const char* step) {
    COrgLiveFilter fresh(false, &doc);
    Configure(fresh, settings);
    // The kept filter's keyword list was built before the items changed (as in the program, until
    // the next rebuild): the new one selects the same keywords in its own list.
    std::vector<int> rows;
    // Maps the kept filter's selected keywords onto rows of the fresh filter's table by name,
    // since row numbers may differ between the two lists.
    for (int row = 0; row < static_cast<int>(fresh.KeywordTable().size()); ++row) {
        if (kept.SelectedKeywords().contains(fresh.KeywordTable()[row].keyword))
            rows.push_back(row);
    }
    fresh.SetSelectedRows(rows);
    // A selected keyword missing from the fresh table makes the sizes differ and stops this
    // comparison.
    ASSERT_EQ(fresh.SelectedKeywords().size(), kept.SelectedKeywords().size()) << step;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        // Every item is compared both with and without the scope check.
        for (const bool checkScope : {true, false}) {
            EXPECT_EQ(kept.ItemPasses(doc.GetItemAt(i), checkScope),
                      fresh.ItemPasses(doc.GetItemAt(i), checkScope))
                << step << ", item " << i;
        }
    }
}

TEST_F(SearchIndexTest, LiveFilterAnswersFollowEveryChange) {
    Fill(m_doc, 1500);
    COrgLiveFilter kept(false, &m_doc);
    SFilterSettings settings;
    // Reapplies the settings to the kept filter, then checks it against a filter built from
    // scratch.
    const auto step = [&](const char* what) {
        Configure(kept, settings);
        ExpectFilterSame(m_doc, kept, settings, what);
    };
    step("start");
    // The text grows, shrinks, clears and changes case, as when typing and deleting.
    for (const char* text :
         {"r", "re", "rep", "re", "", "x", "bud", "budget", "Budget plan", "café", "CAF"}) {
        settings.text = text;
        step(text);
    }
    settings.text = "re";
    step("re again");
    m_doc.GetItemAt(3).SetTitle("A Report");
    m_doc.GetItemAt(4).SetTitle("nothing");
    step("titles changed");
    settings.keywordsOn = true;
    settings.rows = {0, 1};
    step("keywords on");
    // Gives item 5 the first keyword of item 6, or x if item 6 has none.
    m_doc.GetItemAt(5).SetKeywords({m_doc.GetItemAt(6).GetKeywords().value(0, "x")});
    step("keywords changed");
    settings.mode = OrgFilterMatchAll;
    step("all");
    settings.rows = {2};
    step("other keyword");
    settings.textOn = false;
    step("text off");
    settings.scope = {"\\Work", OrgItemToDo, true};
    step("scope");
    // Moves item 7 into the scope by both folder and type.
    m_doc.GetItemAt(7).SetFolders({"\\Work"});
    m_doc.GetItemAt(7).SetType(OrgItemToDo);
    step("filed into scope");
    m_doc.RemoveItemAt(0);
    step("item removed");
    settings.textOn = true;
    settings.text = "e";
    settings.keywordsOn = false;
    step("keywords off");
}

TEST_F(SearchIndexTest, NarrowsToTheItemsThatHoldTheWords) {
    OrgTestAddItem(m_doc, COrgTestItem(OrgItemNote, "Red apple"));
    OrgTestAddItem(m_doc, COrgTestItem(OrgItemNote, "green").Body(OrgTestRtf("an Apple a day")));
    OrgTestAddItem(m_doc, COrgTestItem(OrgItemNote, "x").Var("Drink", "red-wine").Keywords({"Fruit"}));
    const std::shared_ptr<COrgSearchIndex> index = COrgSearchIndex::For(m_doc);
    const auto items = [](const std::optional<std::vector<char>>& marks) {
        std::vector<int> marked;
        for (size_t i = 0; marks && i < marks->size(); ++i) {
            if ((*marks)[i])
                marked.push_back(static_cast<int>(i));
        }
        return marked;
    };
    // red is found in item 0's title and in item 2's variable value, not in item 1.
    EXPECT_EQ(items(index->MayContain("red")), (std::vector<int>{0, 2}));
    // A part of a word is enough, and letter case does not count: app finds Apple in item 0's
    // title and in item 1's note.
    EXPECT_EQ(items(index->MayContain("app")), (std::vector<int>{0, 1}));
    // Every word of the text in one item; the words may stand apart there.
    EXPECT_EQ(items(index->MayContain("apple red")), (std::vector<int>{0}));
    // The needle is cut into the words d and w, and only item 2 holds both.
    EXPECT_EQ(items(index->MayContain("d-w")), std::vector<int>{2});
    EXPECT_EQ(items(index->MayContain("zebra")), std::vector<int>{});
    EXPECT_FALSE(index->MayContain(" - ").has_value()); // no word to look for
    // Any: an item holding either word; only item 1 holds green.
    EXPECT_EQ(items(index->MayContainAny({"zebra", "green"})), (std::vector<int>{1}));
    // All: both red and wine, which only item 2 holds.
    EXPECT_EQ(items(index->MayContainAll({"red", "wine"})), (std::vector<int>{2}));
    // One flag per item; fruit finds the keyword Fruit, and the second argument lets a part such
    // as frui match.
    EXPECT_EQ(index->KeywordMatches({"fruit"}, false), (std::vector<char>{0, 0, 1}));
    EXPECT_EQ(index->KeywordMatches({"frui"}, false), (std::vector<char>{0, 0, 0}));
    EXPECT_EQ(index->KeywordMatches({"frui"}, true), (std::vector<char>{0, 0, 1}));
}

TEST(SearchIndexWordsTest, CutsAtEverythingButLettersAndDigits) {
    // Hyphen, comma, period and blank all cut words, so 3.14 gives 3 and 14, while é stays inside
    // café.
    EXPECT_EQ(COrgSearchIndex::Words("re-port, 3.14 café"), (QStringList{"re", "port", "3", "14", "café"}));
    EXPECT_TRUE(COrgSearchIndex::Words(" -,. ").isEmpty());
}

} // namespace

TEST_F(SearchIndexTest, PreparedInSlicesItAnswersAsMadeAtOnce) {
    Fill(m_doc, 1500);
    int slices = 0;
    // Prepare returns true once nothing is left to read; each false call reads at most the given
    // number of items.
    while (!COrgSearchIndex::Prepare(m_doc, 200))
        ++slices;
    EXPECT_EQ(slices, 7); // 1,500 items, 200 a slice: the eighth call finds nothing left
    // Items changed after the slices are read again, a slice at a time too.
    m_doc.GetItemAt(3).SetTitle(QStringLiteral("zebra crossing"));
    m_doc.GetItemAt(9).SetTitle(QStringLiteral("zebu"));
    // Two items changed, one read per call: the first call still leaves one, and the second
    // finishes.
    EXPECT_FALSE(COrgSearchIndex::Prepare(m_doc, 1));
    EXPECT_TRUE(COrgSearchIndex::Prepare(m_doc, 1));
    const std::shared_ptr<COrgSearchIndex> prepared = COrgSearchIndex::For(m_doc);
    // Releasing and asking again builds a whole index at once, to compare with the one prepared in
    // slices.
    COrgSearchIndex::ReleaseAll();
    const std::shared_ptr<COrgSearchIndex> whole = COrgSearchIndex::For(m_doc);
    for (const QString& needle : {QStringLiteral("zebra"), QStringLiteral("meet"), QStringLiteral("ä")}) {
        EXPECT_EQ(prepared->MayContain(needle), whole->MayContain(needle)) << qPrintable(needle);
    }
    ExpectQuickSame(m_doc, {QStringLiteral("zebra cro")});
}
