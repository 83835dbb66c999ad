#pragma once
// The built-in stop words of the similar-items measure: short English and Polish function words
// (links/stop_words.txt) that never make two items similar.

#include <QString>

// Exact comparison: the words handed in are already lower case where that applies.
bool OrgIsStopWord(const QString& word);
int OrgStopWordCount();
QString OrgStopWordAt(int index);
