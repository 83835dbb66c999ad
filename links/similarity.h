#pragma once
// Similar items: a measure of how much two items have in common (keywords, title words, type,
// folder, time of the last change, priority and start) and the scan that lists the items most
// like a given one, as computed rows of kind 4 for its relations pane.

#include "store/relation.h"

#include <QStringList>

class COrgDocument;
class COrgItem;

// The time budgets of the scan: in the relations pane, and when an item editor asks.
constexpr int kOrgSimilarBudgetPaneMs = 1000;
constexpr int kOrgSimilarBudgetEditorMs = 300;
// An item counts as similar when its base measure exceeds this.
constexpr double kOrgSimilarThreshold = 0.01;

// Similarity of two word lists, 0 to 1: each word of a (at least 3 characters) scores 1 for
// every equal word of b and, with partial matching, 0.5 for every word of b (at least 3
// characters) that contains it or that it contains; stop words of b never score. The sum is
// divided by the longer list's length and capped at 1.
double OrgWordListSimilarity(const QStringList& a, const QStringList& b, bool partial = true);
// A title lower-cased and split at spaces, empty pieces dropped.
QStringList OrgTitleWords(const QString& title);

// The base measure of y against x: keywords against keywords, plus half of each of title
// against title, title against keywords and keywords against title.
double OrgSimilarityBase(const COrgItem& x, const COrgItem& y);
// What is added to the base for an item that qualifies: same type, filed in x's first folder,
// changed at about the same time, equal priority and start.
double OrgSimilarityBonus(const COrgItem& x, const COrgItem& y);

// Every other item of doc (null: the current database) whose base exceeds the threshold, as
// kind-4 rows (GUID, title, score = base + bonus), highest score first. With a budget (ms, 0 =
// none) the scan stops after the candidate at which the budget ran out. Holds the database's
// lock while it scans.
COrgRelationList OrgFindSimilarItems(const COrgItem& x, int budgetMs, COrgDocument* doc = nullptr);
