#pragma once
// Item bodies in a QTextDocument: the rich-text model of richtext/ turned into blocks and
// fragments for the note editors, and read back from them when a note is saved.

#include "richtext/rtf_document.h"

class QTextDocument;

// Replaces the document's contents: one block per paragraph. The default font takes the body's
// default family; the undo history is cleared and the document counts as unmodified.
void OrgRichDocumentToTextDocument(const COrgRichDocument& rich, QTextDocument* document);
// The document as the model sees it: text in the document's default font or size names none.
COrgRichDocument OrgRichDocumentFromTextDocument(const QTextDocument& document);

// Shorthands for the note editors: load a body (RTF or plain text), and save the document as RTF.
void OrgLoadBodyIntoTextDocument(const QByteArray& body, QTextDocument* document);
QByteArray OrgTextDocumentToRtf(const QTextDocument& document);
