#pragma once
// "Note editing": a note's title and its large rich-text note, over the shared editor frame.

#include "editors/ui/item_edit_dlg.h"

class COrgEditNote : public COrgItemEditDlg {
    Q_OBJECT
public:
    COrgEditNote(const COrgItem& note, bool newItem, const QString& folder = QString(),
                 QWidget* parent = nullptr, COrgDocument* doc = nullptr);
};
