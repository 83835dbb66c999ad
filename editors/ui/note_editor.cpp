/*
 * Builds the note editor: the shared editor frame with a title row and a note area given the most
 * stretch.
 */
#include "editors/ui/note_editor.h"

#include <QLineEdit>

COrgEditNote::COrgEditNote(const COrgItem& note, bool newItem, const QString& folder, QWidget* parent,
                           COrgDocument* doc)
    : COrgItemEditDlg(note, newItem, folder, QStringLiteral("Note editing"), parent, doc) {
    AddRow(QStringLiteral("&Title:"), TitleEdit());
    SetNoteStretch(10);
    Open();
}
