/*
 * Tests template text expansion and whole-document generation from export templates.
 * OrgExpandTemplateText replaces %name% placeholders with an item's title or variables, matched
 * without regard to case and HTML-escaped. OrgGenerateFromTemplate joins start, then itemStart,
 * one variable line per pair, and itemEnd for each item in order, then end. A pair's line is
 * skipped when its value is empty or when the item's start or end text already shows it.
 */
#include "exchange/template_expand.h"
#include "exchange/template_file.h"
#include "store/item.h"
#include "support/item_builder.h"

#include <gtest/gtest.h>

namespace {
// Gives the contact a string, a boolean and an integer variable, so tests can check how each type
// is printed. The string holds "&" to test escaping.
COrgTestItem Contact() {
    return COrgTestItem(OrgItemContact, "Ada Quill")
        .Var("Company", "Quill & Sons")
        .Var("vip", true)
        .Var("visits", 3);
}

// Each template part is a distinct tag, so the generated output shows where each part was placed.
COrgExportTemplate ListTemplate() {
    COrgExportTemplate tmpl;
    tmpl.start = QStringLiteral("<ul>");
    tmpl.itemStart = QStringLiteral("<li>");
    tmpl.itemVariables = QStringLiteral("[%var_name%=%var%]");
    tmpl.itemEnd = QStringLiteral("</li>");
    tmpl.end = QStringLiteral("</ul>");
    return tmpl;
}

// Runs the generator on a single item.
QString Generate(const COrgExportTemplate& tmpl, const COrgItem& item) {
    return OrgGenerateFromTemplate(tmpl, {&item});
}
} // namespace

TEST(TemplateExpand, PlaceholdersTable) {
    const COrgItem item = Contact();
    struct SCase {
        const char* text;
        const char* expected;
    };
    const SCase cases[] = {
        {"<h1>%org_title%</h1>", "<h1>Ada Quill</h1>"},
        {"%Company%", "Quill &amp; Sons"},
        {"%COMPANY%", "Quill &amp; Sons"},
        {"%vip% %visits%", "true 3"},
        {"[%no such variable%]", "[]"},
        {"%%", ""},
        // A percent sign without a partner is copied, the rest of the text with it.
        {"70%", "70%"},
        {"%org_title% is 100% %sure", "Ada Quill is 100sure"},
        {"%org_title% at 70% off", "Ada Quill at 70% off"},
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OrgExpandTemplateText(QString::fromUtf8(c.text), item), QString::fromUtf8(c.expected));
    }
}

TEST(TemplateExpand, ValuesCannotInjectMarkup) {
    const COrgItem item = COrgTestItem(OrgItemUndefined, "<script>alert(\"x\")</script>");
    EXPECT_EQ(OrgExpandTemplateText(QStringLiteral("<a title=\"%org_title%\">"), item),
              QStringLiteral("<a title=\"&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;\">"));
}

TEST(TemplateGenerate, VariableLinesFollowTheFixedPairsThenTheItemsOwnVariables) {
    const COrgItem item = Contact().Priority(70).Completion(25).Body("{\\rtf1 call back}");
    // The fixed pairs come first: Title, Note with the body's plain text, then Priority and
    // Completion followed by "%". After them come the item's own variables in the order they were
    // added.
    EXPECT_EQ(Generate(ListTemplate(), item),
              QStringLiteral("<ul><li>[Title=Ada Quill][Note=call back][Priority=70%][Completion=25%]"
                             "[Company=Quill &amp; Sons][vip=true][visits=3]</li></ul>"));
}

TEST(TemplateGenerate, LinesTheTemplateShowsOrThatAreEmptyAreSkipped) {
    const COrgItem item = Contact().Priority(70).Var("empty", QString());
    struct SCase {
        const char* itemStart;
        const char* itemEnd;
        const char* expected;
    };
    const SCase cases[] = {
        // The title is shown already, so no Title line; the note is empty, so no Note line.
        {"<h2>%org_title%</h2>", "",
         "<h2>Ada Quill</h2>[Priority=70%][Completion=0%][Company=Quill &amp; Sons][vip=true][visits=3]"},
        {"", "<i>%company%</i> %ORG_PRIORITY%",
         "[Title=Ada Quill][Completion=0%][vip=true][visits=3]<i>Quill &amp; Sons</i> 70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemStart);
        COrgExportTemplate tmpl;
        tmpl.itemStart = QString::fromUtf8(c.itemStart);
        tmpl.itemVariables = QStringLiteral("[%var_name%=%var%]");
        tmpl.itemEnd = QString::fromUtf8(c.itemEnd);
        EXPECT_EQ(Generate(tmpl, item), QString::fromUtf8(c.expected));
    }
}

TEST(TemplateGenerate, NoVariableLinesWithoutAPatternAndEveryItemInOrder) {
    const COrgItem first = Contact();
    const COrgItem second = COrgTestItem(OrgItemUndefined, "Bo");
    COrgExportTemplate tmpl = ListTemplate();
    tmpl.itemStart = QStringLiteral("<li>%org_title%");
    // An empty variable pattern produces no variable lines at all.
    tmpl.itemVariables.clear();
    EXPECT_EQ(OrgGenerateFromTemplate(tmpl, {&first, &second}),
              QStringLiteral("<ul><li>Ada Quill</li><li>Bo</li></ul>"));
    // With no items only start and end are written.
    EXPECT_EQ(OrgGenerateFromTemplate(tmpl, {}), QStringLiteral("<ul></ul>"));
}

TEST(TemplateGenerate, TokenTextsInsideNamesOrValuesAreNotReplacedAgain) {
    // The variable's name and value look like placeholders. They must come out as written, so
    // inserted text is never scanned again. itemStart shows every fixed pair, so only this
    // variable gets a line.
    const COrgItem item = COrgTestItem(OrgItemUndefined).Var("%var%", "%var_name%");
    COrgExportTemplate tmpl;
    tmpl.itemStart = QStringLiteral("%org_title%%org_contents_plain_text%%org_priority%%org_completion%");
    tmpl.itemVariables = QStringLiteral("%var_name%:%var%;");
    EXPECT_EQ(Generate(tmpl, item), QStringLiteral("500%var%:%var_name%;"));
}
