#pragma once
// The text criteria of the search tool: a field and a "Contains:" text, matched without regard to
// letter case as plain substrings, and how up to six of them combine (all must match, or any).

#include <QString>
#include <QStringList>
#include <array>

class COrgDocument;
class COrgItem;

// The fields every criterion offers before the variable names.
inline const QString kOrgFieldAnyPart = QStringLiteral("any part");
inline const QString kOrgFieldTitle = QStringLiteral("title");
inline const QString kOrgFieldNote = QStringLiteral("note (contents)");
inline const QString kOrgFieldKeywords = QStringLiteral("keywords");

inline constexpr int kOrgSearchCriterionCount = 6;

struct SOrgSearchCriterion {
    QString field;
    QString text; // empty: the criterion is ignored
};

enum EOrgSearchMatch {
    OrgSearchMatchAll = 0, // "All strings should match (AND)"
    OrgSearchMatchAny = 1, // "Any string should match (OR)"
};

// One criterion against one item: the field's value (or, for "any part", any of the title, the
// note's plain text, the keywords joined with blanks and every variable of the item by its display
// text) contains the text. An empty field matches; a variable the item lacks never does.
bool OrgSearchCriterionMatches(const COrgItem& item, const QString& field, const QString& text);

using COrgSearchCriteriaArray = std::array<SOrgSearchCriterion, kOrgSearchCriterionCount>;

// The six criteria of one search, their texts lower-cased once for all the items.
class COrgSearchCriteria {
public:
    COrgSearchCriteria(const COrgSearchCriteriaArray& criteria, int matchMode);

    // The criteria in order, empty texts ignored. AND: the item fails at the first criterion that
    // does not match; OR: it passes at the first that does, and fails when some were tried and
    // none matched. Without any text every item passes.
    bool Matches(const COrgItem& item) const;

private:
    COrgSearchCriteriaArray m_criteria;
    int m_matchMode;
};

// The fields of the criterion combos: the four above, then the variables of the available columns
// of every checked type (types[1] to types[4]) for the folder, each name once, without org_title
// and org_keywords (the title and keywords fields stand for them).
QStringList OrgSearchCriterionFields(const QString& folderPath, const std::array<bool, 5>& types,
                                     COrgDocument* doc = nullptr);
