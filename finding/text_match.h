#pragma once
// The tests every finding tool repeats for each item: does a text contain a phrase, letter case
// aside, and is the item filed in a folder (or below it). Kept in one place so the filter, the
// search tool and the quick search never disagree.

#include <QString>
#include <QStringList>

class COrgItem;

// True when text, lower-cased, contains loweredNeedle. The needle must be lower-cased by the
// caller (once per search, not once per item). An empty needle is contained everywhere.
bool OrgLowerContains(const QString& text, const QString& loweredNeedle);
// True when text, lower-cased, equals loweredWord.
bool OrgLowerEquals(const QString& text, const QString& loweredWord);

// False when the lower-cased needle cannot occur in the display text of a number variable (digits,
// sign, point, exponent, "inf", "nan"): such variables need not be turned into text at all.
bool OrgMayOccurInNumberText(const QString& loweredNeedle);

// One of the item's folders is folderPath, or, with includeSubfolders, lies below it.
bool OrgItemIsInFolder(const COrgItem& item, const QString& folderPath, bool includeSubfolders);

// The words of a query: split at blanks, empty parts dropped.
QStringList OrgSplitWords(const QString& text);
