#pragma once
// A column definition: which item variable a list column shows, its header and width, and for
// user fields their kind. Column lists live as table text in folder variables; this file holds
// the definition, the list rules and that stored form.

#include <QString>
#include <QStringList>
#include <vector>

inline const QString kOrgColumnOriginBuiltIn = QStringLiteral("built-in");

// The kinds a user field can have; an empty kind reads as "string".
inline const QString kOrgColumnKindString = QStringLiteral("string");
inline const QString kOrgColumnKindEmail = QStringLiteral("e-mail");
inline const QString kOrgColumnKindLink = QStringLiteral("link");
inline const QString kOrgColumnKindNumber = QStringLiteral("number");
inline const QString kOrgColumnKindBool = QStringLiteral("bool");
// In the order the add dialog offers them.
const QStringList& OrgColumnKinds();

class COrgColumnDef {
public:
    COrgColumnDef() = default;
    COrgColumnDef(const QString& variable, const QString& displayName, int width, bool user = false,
                  const QString& kind = QString(), const QString& origin = kOrgColumnOriginBuiltIn)
        : variable(variable), displayName(displayName), width(width), user(user), kind(kind), origin(origin) {
    }

    // The header text: the display name, or the variable name when there is none.
    QString Caption() const { return displayName.isEmpty() ? variable : displayName; }
    // The kind as used: "string" when none was stored.
    QString EffectiveKind() const { return kind.isEmpty() ? kOrgColumnKindString : kind; }
    // True for "number" fields, in any letter case.
    bool IsNumeric() const { return kind.compare(kOrgColumnKindNumber, Qt::CaseInsensitive) == 0; }
    // Same variable, letter case ignored.
    bool IsFor(const QString& name) const { return variable.compare(name, Qt::CaseInsensitive) == 0; }

    bool operator==(const COrgColumnDef&) const = default;

    QString variable;    // the item variable shown; empty for a column that shows none
    QString displayName; // header text; empty means the variable name
    int width = 100;     // pixels
    bool user = false;   // a user field rather than a built-in column
    QString kind;        // as stored; see EffectiveKind
    QString origin;      // where the definition came from (not stored)
};

using COrgColumnList = std::vector<COrgColumnDef>;

// Index of the column for that variable (letter case ignored), or -1.
int OrgColumnListFind(const COrgColumnList& list, const QString& variable);
// Replaces the entry with the same variable in place, or appends.
void OrgColumnListAdd(COrgColumnList& list, const COrgColumnDef& column);

// The width a list view gives a column: outside 0..2000 it is 100.
int OrgListColumnWidth(int storedWidth);

// The stored form: table text, one row per column of 8 fields (variable, display name, width,
// "user_yes"/"user_no", kind, three empty reserved fields).
QString OrgEncodeColumns(const COrgColumnList& list);
// Reads the stored form: rows of fewer than 5 fields are skipped, widths outside -1..800 read as
// 100, and every column gets the origin given. An empty text is an empty list.
COrgColumnList OrgDecodeColumns(const QString& text, const QString& origin);
