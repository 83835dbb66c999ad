#pragma once
// The one comparison of two items by a variable, used wherever items are put in order: the
// list views' column sort, the reminders (by priority), the calendar and agenda (by start) and
// the search results. Everybody sorts with it, so the same data always comes out in the same
// order.
//
// The order, for variable V:
//  1. V is "org_taskend" and one of the two is a to-do: the deadline-set flags decide first
//     (a to-do with a deadline comes before one without, in ascending order).
//  2. An item that lacks V is smaller than every item that has it (two such items are equal).
//  3. Two non-empty texts that both begin with a character other than a letter and both start
//     with a number ("9.5", "10 kg", "-3") compare as numbers.
//  4. Otherwise by the type of A's value: numbers and dates numerically, texts as texts (letter
//     case ignored first, then deciding ties). A value of another type is converted to A's type
//     first (a value turned into text follows rule 3 too); when that cannot be done the two are
//     equal.
//  5. Descending order turns every answer round, missing values included.

#include "store/var.h"

#include <QString>
#include <vector>

class COrgItem;

// Negative when a comes before b in the order asked for, positive when after, 0 when equal.
// ascending is the list views' direction flag (1 = ascending, 0 = descending).
int OrgCompareItems(const COrgItem& a, const COrgItem& b, const QString& variable, bool ascending);

// What the comparison needs of one item, read once. Sorting many items compares keys instead
// of asking each item for its variable again at every step; a key holds its value unpacked, with
// the first characters of a text inline, so that most comparisons touch nothing but the key.
class COrgSortKey {
public:
    COrgSortKey() = default; // stands for an item that no longer exists: equal to every key
    COrgSortKey(const COrgItem& item, const QString& variable);

    bool IsValid() const { return m_core.valid; }
    // True when this key was made from the text the item holds now, so that a key kept from an
    // earlier sort serves again without the text being read and folded. The item's title is
    // recognised by its shared text data, which cannot change while the key holds it too; for
    // anything else the answer is false and the key is made again.
    bool StillFits(const COrgItem& item, const QString& variable) const;
    // True when both keys hold the same value (the same exact text, number or missing mark, and
    // the same deadline rule), so that either sorts exactly where the other would.
    bool SameValue(const COrgSortKey& other) const;

    // The part of a key that most comparisons need, small and plain so that sorting moves
    // little memory; texts keep their first 12 or 24 folded UTF-16 units here.
    struct SCore {
        quint64 prefix[3] = {}; // texts: first units, packed so that the words compare in order
        union {
            double number = 0.0; // numbers, dates and texts that read as numbers
            qint64 integer;      // 64-bit integers and booleans
        };
        int slot = 0; // the key's place before sorting
        quint8 type = 0;
        bool valid = false;
        bool missing = true;
        bool numericText = false;
        bool narrowPrefix = false; // the prefix holds 24 units of a byte each, not 12 of two
        bool deadlineRule = false; // V is org_taskend and the item is a to-do
        bool deadlineSet = false;
    };

private:
    friend int OrgCompareSortKeys(const COrgSortKey& a, const COrgSortKey& b, bool ascending);
    friend std::vector<int> OrgSortOrder(const std::vector<COrgSortKey>& keys, bool ascending,
                                         const std::vector<int>* input);
    friend int OrgCompareSortCores(const SCore& a, const SCore& b, const COrgSortKey& fullA,
                                   const COrgSortKey& fullB);
    // The value as a variable again, for the rare comparison of two different types.
    COrgVar ToVar() const;

    SCore m_core;
    QString m_text;   // texts: the text itself
    QString m_folded; // texts: the text with its letter case folded
};

// The comparison above on keys made for the same variable; a key of a missing item is equal to
// every other key.
int OrgCompareSortKeys(const COrgSortKey& a, const COrgSortKey& b, bool ascending);

// Puts items in order with a stable merge sort: items that compare equal keep the order they came
// in (the lists promise no order for them, and a stable one keeps them from trading places on every
// refill). Null entries stand for items that have gone and compare equal to everything. Items of
// a document are read, so the caller holds its lock.
void OrgSortItems(std::vector<const COrgItem*>& items, const QString& variable, bool ascending);
void OrgSortItems(std::vector<COrgItem*>& items, const QString& variable, bool ascending);

// The permutation that sorts the keys with that merge sort: order[i] is the index of the key that
// goes to place i. The sort meets the keys in the order `input` gives (indexes into keys, each
// once; null: as they stand), which decides where equal keys end and, for keys nearly in order
// already, how little the sort has to do.
std::vector<int> OrgSortOrder(const std::vector<COrgSortKey>& keys, bool ascending,
                              const std::vector<int>* input = nullptr);

// True when a text "parses as a number" for the sort: it begins with a character that is not a
// letter and a number can be read from its start (blanks, sign, digits, fraction, exponent).
bool OrgIsNumericSortText(const QString& text, double* value = nullptr);
