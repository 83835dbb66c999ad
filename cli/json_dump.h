#pragma once
// The whole of an open database written as JSON: header fields, variables, the folder tree and
// every item with every stored field, for people who need to see what a file really holds.

#include <cstdio>

class COrgDocument;

// Writes doc to out; false when the output could not be written.
bool OrgDumpDocumentJson(const COrgDocument& doc, std::FILE* out);
