/*
 * Tests the search tool's text criteria against items. The constructor lowers each criterion's
 * text once. Matches runs the criteria in order under AND or OR, and each single test goes through
 * MatchesLowered, which picks the parts of the item to read from the field.
 * OrgSearchCriterionFields builds the list of fields that the criterion combos offer.
 */
#include "finding/search_criteria.h"

#include "finding/text_match.h"
#include "store/document.h"
#include "views/columns.h"

#include <QSet>

namespace {
// Scans the item's variables by their display text. Double and int64 variables are skipped unless
// OrgMayOccurInNumberText says the lowered text could appear in a number's text.
bool AnyVariableContains(const COrgItem& item, const QString& lowered) {
    // Printing numbers is the dear part of "any part"; most texts cannot occur in one.
    const bool numbersMatter = OrgMayOccurInNumberText(lowered);
    const COrgVarSet& vars = item.Vars();
    for (int i = 0; i < vars.GetCount(); ++i) {
        const COrgVar& var = vars.GetAt(i);
        if (!numbersMatter && (var.GetType() == OrgVarDouble || var.GetType() == OrgVarInt64))
            continue;
        if (OrgLowerContains(var.ToText(), lowered))
            return true;
    }
    return false;
}

bool MatchesLowered(const COrgItem& item, const QString& field, const QString& lowered) {
    if (field.isEmpty())
        return true;
    // For "any part" the title, note and keywords are tried in that order, then the variables. A
    // named field tests only its own part.
    const bool anyPart = field == kOrgFieldAnyPart;
    if ((anyPart || field == kOrgFieldTitle) && OrgLowerContains(item.GetTitle(), lowered))
        return true;
    if ((anyPart || field == kOrgFieldNote) && OrgLowerContains(item.GetPlainText(), lowered))
        return true;
    if ((anyPart || field == kOrgFieldKeywords) &&
        OrgLowerContains(item.GetKeywords().join(QLatin1Char(' ')), lowered))
        return true;
    if (anyPart)
        return AnyVariableContains(item, lowered);
    // The three named fields never fall through to a variable lookup, even when a variable bears
    // the same name.
    if (field == kOrgFieldTitle || field == kOrgFieldNote || field == kOrgFieldKeywords)
        return false;
    // Any other field is a variable name; an item without that variable reads as OrgVarNone and
    // fails.
    const COrgVar value = item.GetVariable(field);
    return value.GetType() != OrgVarNone && OrgLowerContains(value.ToText(), lowered);
}
} // namespace

bool OrgSearchCriterionMatches(const COrgItem& item, const QString& field, const QString& text) {
    return MatchesLowered(item, field, text.toLower());
}

// Any mode other than OrgSearchMatchAny is treated as AND.
COrgSearchCriteria::COrgSearchCriteria(const COrgSearchCriteriaArray& criteria, int matchMode)
    : m_criteria(criteria),
      m_matchMode(matchMode == OrgSearchMatchAny ? OrgSearchMatchAny : OrgSearchMatchAll) {
    for (SOrgSearchCriterion& criterion : m_criteria)
        criterion.text = criterion.text.toLower();
}

bool COrgSearchCriteria::Matches(const COrgItem& item) const {
    bool tried = false;
    for (const SOrgSearchCriterion& criterion : m_criteria) {
        if (criterion.text.isEmpty())
            continue;
        tried = true;
        const bool match = MatchesLowered(item, criterion.field, criterion.text);
        if (m_matchMode == OrgSearchMatchAny && match)
            return true;
        if (m_matchMode == OrgSearchMatchAll && !match)
            return false;
    }
    // AND passes when no criterion failed. OR gets here only when nothing matched, and passes only
    // if no criterion had text, e.g. six empty texts.
    return m_matchMode == OrgSearchMatchAll || !tried;
}

QStringList OrgSearchCriterionFields(const QString& folderPath, const std::array<bool, 5>& types,
                                     COrgDocument* doc) {
    QStringList fields = {kOrgFieldAnyPart, kOrgFieldTitle, kOrgFieldNote, kOrgFieldKeywords};
    // Variable names are case-blind, so "Phone" and "phone" are one field.
    QSet<QString> seen = {QStringLiteral("org_title"), QStringLiteral("org_keywords")};
    for (int type = OrgItemTask; type <= OrgItemContact; ++type) {
        if (!types[type])
            continue;
        for (const COrgColumnDef& column : OrgColumnsGetAvailable(folderPath, type, doc)) {
            // The lowered name is the key, so the first spelling met is the one listed.
            const QString key = column.variable.toLower();
            if (column.variable.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            fields << column.variable;
        }
    }
    return fields;
}
