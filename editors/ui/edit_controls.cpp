/*
 * Implements the small widgets the item editors are built from: a folder list, a keywords line
 * edit with completion, an editable combo for priority or completion, a picture box, and a
 * date-and-time pair with a quick-menu button. The folder list keeps each row's path in
 * Qt::UserRole, and both selection methods read the path from there rather than the shown text.
 * The keywords edit selects the word at the caret, gets candidates, and either takes a lone
 * candidate or asks through a popup menu. The other widgets convert between display and plain
 * values through helper functions and report user actions as signals.
 */
#include "editors/ui/edit_controls.h"

#include "platform/desktop.h"
#include "store/folder_path.h"

#include <QContextMenuEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QTimeEdit>
#include <QToolButton>

// ---- folders ----

COrgFolderSelectorListBox::COrgFolderSelectorListBox(QWidget* parent) : QListWidget(parent) {
    // MultiSelection toggles a row on each click without needing Ctrl, so several folders can be
    // picked.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setToolTip(QStringLiteral("if you want, select one or more categories these item belongs to."));
}

void COrgFolderSelectorListBox::Fill(COrgDocument* doc) {
    // Earlier rows are removed first, so calling Fill again rebuilds the list rather than
    // appending to it.
    clear();
    for (const SOrgFolderEntry& entry : OrgFolderSelectorEntries(doc)) {
        auto* row = new QListWidgetItem(entry.text, this);
        row->setData(Qt::UserRole, entry.path);
    }
}

void COrgFolderSelectorListBox::SetSelectedPaths(const QStringList& paths) {
    // Starts from no selection, so rows not named in paths end up unselected.
    clearSelection();
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* row = item(i);
        const QString path = row->data(Qt::UserRole).toString();
        // Each row is checked against every wanted path; a path named twice selects the same row
        // again, and a path with no matching row is ignored.
        for (const QString& wanted : paths) {
            if (OrgFolderPathsEqual(path, wanted)) {
                row->setSelected(true);
                if (!first)
                    first = row;
            }
        }
    }
    // Scrolls to the first selected row in list order, not to the first path given; with no match
    // the view stays where it was.
    if (first)
        scrollToItem(first);
}

QStringList COrgFolderSelectorListBox::SelectedPaths() const {
    QStringList paths;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            paths << item(i)->data(Qt::UserRole).toString();
    return paths;
}

// ---- keywords ----

COrgKeywordsEditCtrl::COrgKeywordsEditCtrl(QWidget* parent) : QLineEdit(parent) {
    setToolTip(
        QStringLiteral("comma-separated keywords describing this item. Hit 'down' arrow to auto-complete"));
    // Runs on every text change, including setText from code; an empty string tells the receiver
    // to clear its hint.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        emit HintChanged(OrgKeywordsNeedCommaHint(text) ? kOrgKeywordsCommaHint : QString());
    });
}

bool COrgKeywordsEditCtrl::AutoComplete() {
    // A read-only edit never completes.
    if (isReadOnly())
        return false;
    // The caret and selection are saved before the word is selected below, so a cancelled
    // completion can restore them; selectionStart is -1 when nothing is selected, which picks the
    // caret branch later.
    const QString before = text();
    const int caretBefore = cursorPosition();
    const int selectedFrom = selectionStart();
    const int selectedLength = static_cast<int>(selectedText().size());
    const SOrgKeywordCompletion completion = OrgKeywordCompletion(before, cursorPosition(), m_folder, m_doc);
    // The word is selected while the user chooses.
    setSelection(completion.wordStart, completion.wordEnd - completion.wordStart);
    QString chosen;
    // A single candidate is taken without asking; several go to a popup with the folder's own
    // keywords first, then a separator only when both groups are non-empty, then the rest.
    if (completion.Count() == 1) {
        chosen = completion.Candidate(0);
    } else if (completion.Count() > 1) {
        QList<SOrgMenuChoice> menu;
        for (const QString& keyword : completion.inFolder)
            menu.append({keyword, {}});
        if (!completion.inFolder.isEmpty() && !completion.others.isEmpty())
            menu.append(SOrgMenuChoice{});
        for (const QString& keyword : completion.others)
            menu.append({keyword, {}});
        chosen = completion.Candidate(OrgDesktop().ChooseFromMenu(menu));
    }
    if (chosen.isEmpty()) {
        // Nothing found or nothing chosen: the caret and selection are as they were.
        if (selectedFrom >= 0)
            setSelection(selectedFrom, selectedLength);
        else
            setCursorPosition(caretBefore);
        return false;
    }
    // OrgApplyKeyword returns the new text and reports through caret where the caret belongs
    // afterwards.
    int caret = 0;
    setText(OrgApplyKeyword(before, completion, chosen, &caret));
    setCursorPosition(caret);
    return true;
}

void COrgKeywordsEditCtrl::keyPressEvent(QKeyEvent* event) {
    // Down counts only with no modifier except the keypad one, so Shift+Down and the like keep
    // their usual meaning; Ctrl+Space needs Ctrl but tolerates other modifiers.
    const bool down = event->key() == Qt::Key_Down && !(event->modifiers() & ~Qt::KeypadModifier);
    const bool ctrlSpace = event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier);
    if (down || ctrlSpace) {
        // The matching key release is swallowed as well, so the base class sees neither half of
        // the keystroke.
        m_swallowRelease = true;
        AutoComplete();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void COrgKeywordsEditCtrl::keyReleaseEvent(QKeyEvent* event) {
    // Consumes one release of Down or Space after a completion key, then resets the flag so later
    // releases pass through.
    if (m_swallowRelease && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Space)) {
        m_swallowRelease = false;
        event->accept();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

// ---- priority and completion ----

COrgGeneralComboBox::COrgGeneralComboBox(EOrgGeneralCombo kind, QWidget* parent)
    : QComboBox(parent), m_kind(kind) {
    // Editable so a value can be typed; NoInsert keeps typed text out of the list.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void COrgGeneralComboBox::SetValue(int value, bool percents) {
    // The list is rebuilt on every call because words and percents give different entries.
    clear();
    addItems(OrgGeneralComboEntries(m_kind, percents));
    const QString text = OrgGeneralComboText(m_kind, percents, value);
    const int index = findText(text);
    if (index >= 0)
        setCurrentIndex(index);
    // The edit text is set even when findText found no entry, so a value that is not in the list
    // still shows.
    setEditText(text);
}

int COrgGeneralComboBox::Value(int current) const {
    return OrgGeneralComboStore(m_kind, currentText(), current);
}

// ---- image ----

COrgImageBox::COrgImageBox(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(160, 120);
    // StrongFocus lets Tab reach the box, so the key handling below works without a mouse.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    ShowNone();
}

bool COrgImageBox::ShowFile(const QString& path, QString* problem) {
    QImageReader reader(path);
    // Applies the file's orientation metadata so rotated photos display upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (problem)
            *problem = reader.errorString();
        return false;
    }
    // The full-size picture is kept and only a scaled copy is displayed, so every resize scales
    // from the original rather than from an already shrunk copy.
    m_image = QPixmap::fromImage(image);
    setToolTip(path);
    Rescale();
    return true;
}

void COrgImageBox::ShowNone() {
    // A null m_image makes Rescale do nothing and HasImage return false until the next successful
    // ShowFile.
    m_image = QPixmap();
    setPixmap(QPixmap());
    setText(QStringLiteral("(no image)"));
    setToolTip(QString());
}

void COrgImageBox::Rescale() {
    if (m_image.isNull())
        return;
    // Leaves a 4-pixel margin and never scales below 16x16: for a 160x120 contents rect and an
    // 800x400 picture the room is 156x116 and the shown pixmap 156x78.
    const QSize room = contentsRect().size() - QSize(4, 4);
    setPixmap(m_image.scaled(room.expandedTo(QSize(16, 16)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void COrgImageBox::resizeEvent(QResizeEvent* event) {
    // Rescale runs after the base class has applied the new size, so contentsRect is already
    // current.
    QLabel::resizeEvent(event);
    Rescale();
}

void COrgImageBox::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a left-button release inside the box counts, so pressing and dragging out of it cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit ChangeRequested();
}

void COrgImageBox::keyPressEvent(QKeyEvent* event) {
    // Reachable without a mouse: Space or Enter asks for another picture, Delete clears it.
    if (event->key() == Qt::Key_Space) {
        emit ChangeRequested();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        emit ClearRequested();
        return;
    }
    QLabel::keyPressEvent(event);
}

void COrgImageBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* change = menu.addAction(QStringLiteral("change image..."));
    QAction* clear = menu.addAction(QStringLiteral("clear image"));
    // Clear is greyed out when there is no picture to clear.
    clear->setEnabled(HasImage());
    // exec blocks until the menu closes and returns null when it is dismissed, in which case
    // neither signal fires.
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen == change)
        emit ChangeRequested();
    else if (chosen == clear)
        emit ClearRequested();
}

// ---- date and time ----

COrgDateTimePicker::COrgDateTimePicker(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_date = new QDateEdit(this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("ddd yyyy-MM-dd"));
    m_time = new QTimeEdit(this);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_menu = new QToolButton(this);
    m_menu->setText(QStringLiteral("..."));
    m_menu->setToolTip(QStringLiteral("Quick choice of a moment"));
    m_menu->setFocusPolicy(Qt::StrongFocus);
    // Date and time share the width 3:2; the button keeps its natural size.
    layout->addWidget(m_date, 3);
    layout->addWidget(m_time, 2);
    layout->addWidget(m_menu);
    connect(m_date, &QDateEdit::dateChanged, this, &COrgDateTimePicker::Edited);
    connect(m_time, &QTimeEdit::timeChanged, this, &COrgDateTimePicker::Edited);
    connect(m_menu, &QToolButton::clicked, this, &COrgDateTimePicker::MenuRequested);
}

void COrgDateTimePicker::SetValue(const COrgDateTime& value) {
    m_value = value;
    const QDateTime shown = value.ToQDateTime();
    // m_setting makes Edited ignore the change signals that setDate and setTime emit, so SetValue
    // never emits Changed.
    m_setting = true;
    // An invalid value leaves the pickers showing what they had, while m_value still holds the new
    // value.
    if (shown.isValid()) {
        m_date->setDate(shown.date());
        m_time->setTime(shown.time());
    }
    m_setting = false;
}

void COrgDateTimePicker::Edited() {
    if (m_setting)
        return;
    // Seconds are dropped once the user edits: a stored 09:41:37 becomes 09:41:00 after any change
    // to either picker.
    const QTime time = m_time->time();
    m_value = COrgDateTime::FromQDateTime(QDateTime(m_date->date(), QTime(time.hour(), time.minute())));
    emit Changed();
}
