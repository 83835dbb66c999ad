#pragma once
// The General tab's agenda: the core's page of the coming days drawn as rich text, each task a
// link that opens it and each day an "add..." link that makes a task on that day.

#include "views/agenda_document.h"

#include <QTextBrowser>

class COrgAgendaRichEditCtrl : public QTextBrowser {
    Q_OBJECT
public:
    explicit COrgAgendaRichEditCtrl(QWidget* parent = nullptr);

    COrgAgendaView& View() { return m_view; }
    // Builds the page again from the open database and shows it, keeping the scroll position.
    void Rebuild();

signals:
    // A link was clicked: open a task, or create one at a time.
    void ActionRequested(const SOrgCalendarAction& action);

protected:
    // A palette change (the desktop turned dark or light) redraws the page in its colours.
    void changeEvent(QEvent* event) override;

private:
    void Show(const COrgAgendaDocument& page);

    COrgAgendaView m_view;
    QStringList m_targets; // of the links shown, by their fragment number
};
