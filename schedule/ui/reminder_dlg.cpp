#include "schedule/ui/reminder_dlg.h"

#include "richtext/ui/rich_text_document.h"
#include "schedule/reminder_window_model.h"
#include "schedule/reminders.h"
#include "store/document.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 16;
constexpr int kTextMargin = 8;
const char* const kTypeIcons[] = {nullptr, ":/icons/task.svg", ":/icons/todo.svg", ":/icons/note.svg",
                                  ":/icons/contact.svg"};

// The strip down the left edge: white, with the item's type icon at the top as the lists draw it.
// It only carries the priority label as its tooltip.
class CIconStrip : public QAbstractButton {
public:
    explicit CIconStrip(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        setFixedWidth(kIconSize + 10);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    void SetType(int type) {
        m_icon = type >= 1 && type <= 4 ? QIcon(QString::fromLatin1(kTypeIcons[type])) : QIcon();
        update();
    }
    QSize sizeHint() const override { return {kIconSize + 10, 60}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        m_icon.paint(&painter, QRect((width() - kIconSize) / 2, 6, kIconSize, kIconSize));
    }

private:
    QIcon m_icon;
};

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter does nothing in this window: no button is pressed by it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
} // namespace

COrgReminderDlg::COrgReminderDlg(const COrgItem& task, COrgDocument* doc)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      m_guid(task.GetGuid()), m_doc(doc) {
    setObjectName(QStringLiteral("reminderWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/reminder.svg")));
    // The user may be typing elsewhere: the reminder shows itself, it does not take the keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);

    m_iconStrip = new CIconStrip(this);
    m_iconStrip->setObjectName(QStringLiteral("iconStrip"));
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("note"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                    Qt::LinksAccessibleByMouse);
    m_remindIn15 = Button(QStringLiteral("Remind in 15 min."), "remindIn15", this);
    m_remindAt = Button(QStringLiteral("Remind in..."), "remindAt", this);
    m_dontRemind = Button(QStringLiteral("Don't remind again"), "dontRemind", this);
    m_edit = Button(QStringLiteral("Edit"), "edit", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_remindIn15);
    buttons->addWidget(m_remindAt);
    buttons->addWidget(m_dontRemind);
    buttons->addStretch(1);
    buttons->addWidget(m_edit);
    auto* right = new QVBoxLayout;
    right->addWidget(m_text, 1);
    right->addLayout(buttons);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 6, 6);
    outer->setSpacing(6);
    outer->addWidget(m_iconStrip);
    outer->addLayout(right, 1);
    right->setContentsMargins(0, 6, 0, 0);

    connect(m_remindIn15, &QPushButton::clicked, this, &COrgReminderDlg::RemindIn15Minutes);
    connect(m_remindAt, &QPushButton::clicked, this, &COrgReminderDlg::RemindAt);
    connect(m_dontRemind, &QPushButton::clicked, this, &COrgReminderDlg::DontRemindAgain);
    connect(m_edit, &QPushButton::clicked, this, &COrgReminderDlg::Edit);

    Fill(task);
    resize(QSize(480, 190).expandedTo(minimumSizeHint()));
}

COrgReminderDlg::~COrgReminderDlg() {
    OrgUnregisterReminderWindow(this);
}

void COrgReminderDlg::Fill(const COrgItem& task) {
    const SOrgReminderWindowText text = OrgReminderWindowText(task);
    setWindowTitle(text.caption);
    m_iconStrip->setToolTip(text.priorityLabel);
    static_cast<CIconStrip*>(m_iconStrip)->SetType(task.GetType());
    m_remindIn15->setEnabled(text.postponeEnabled);
    m_remindAt->setEnabled(text.postponeEnabled);
    m_dontRemind->setToolTip(text.dontRemindTooltip);
    QPalette palette;
    if (text.highPriority)
        palette.setColor(QPalette::Base,
                         QColor(kOrgHighPriorityReminderColor[0], kOrgHighPriorityReminderColor[1],
                                kOrgHighPriorityReminderColor[2]));
    m_text->setPalette(palette);

    // From the top: an empty line, the start, an empty line, the title in bold, then the note.
    QTextDocument note;
    OrgLoadBodyIntoTextDocument(task.GetBody().ToByteArray(), &note);
    QTextDocument* document = m_text->document();
    document->clear();
    document->setDefaultFont(note.defaultFont());
    // The lines above the note are written in the note's own letters.
    QTextCharFormat plain;
    const QTextCharFormat noteStart = QTextCursor(&note).charFormat();
    if (noteStart.hasProperty(QTextFormat::FontFamilies))
        plain.setFontFamilies(noteStart.fontFamilies().toStringList());
    if (noteStart.hasProperty(QTextFormat::FontPointSize))
        plain.setFontPointSize(noteStart.fontPointSize());
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    // The page keeps its text off the edges with a margin rather than a leading blank, which
    // would indent the first line of the note and not the next.
    document->setDocumentMargin(kTextMargin);
    QTextCursor cursor(document);
    cursor.insertBlock(QTextBlockFormat(), plain);
    cursor.insertText(text.startText, plain);
    cursor.insertBlock(QTextBlockFormat(), plain);
    cursor.insertBlock(QTextBlockFormat(), plain);
    cursor.insertText(task.GetTitle(), bold);
    cursor.insertBlock(QTextBlockFormat(), plain);
    if (!note.isEmpty())
        cursor.insertFragment(QTextDocumentFragment(&note));
    m_text->moveCursor(QTextCursor::Start);
    m_text->ensureCursorVisible();
}

void COrgReminderDlg::ShowWithoutFocus() {
    show();
    raise();
}

void COrgReminderDlg::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    OrgUnregisterReminderWindow(this);
    hide();
    deleteLater();
}

// ---- the buttons ----

void COrgReminderDlg::RemindIn15Minutes() {
    if (m_finished)
        return;
    const QString guid = m_guid;
    COrgDocument* doc = m_doc;
    Finish();
    // A repeating task is left as it is: it comes back at the next check while its day lasts.
    OrgRemindIn15Minutes(guid, doc);
}

void COrgReminderDlg::RemindAt() {
    if (m_finished)
        return;
    // The menu runs the event loop, and the window stays registered meanwhile, so that a check in
    // between opens no second window for the task. The window may be dropped meanwhile.
    const QPointer<COrgReminderDlg> self(this);
    OrgRemindAt(m_guid, m_doc);
    if (self)
        Finish();
}

void COrgReminderDlg::DontRemindAgain() {
    if (m_finished)
        return;
    const QString guid = m_guid;
    COrgDocument* doc = m_doc;
    Finish();
    OrgDontRemindAgain(guid, doc);
}

void COrgReminderDlg::Edit() {
    if (m_finished)
        return;
    const QString guid = m_guid;
    COrgDocument* doc = m_doc;
    // Gone before the editor opens, which may be modal.
    Finish();
    OrgReminderEdit(guid, doc);
}

void COrgReminderDlg::reject() {
    RemindIn15Minutes();
}

void COrgReminderDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- what the reminder check asks of it ----

SOrgRect COrgReminderDlg::WindowRect() const {
    const QRect frame = frameGeometry();
    return SOrgRect{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
}

void COrgReminderDlg::CloseWindow() {
    RemindIn15Minutes();
}

void COrgReminderDlg::MinimizeWindow() {
    if (!m_finished)
        showMinimized();
}

void COrgReminderDlg::RaiseWindow() {
    if (!m_finished && isVisible() && !isMinimized())
        raise();
}

void COrgReminderDlg::RefreshWindow(const COrgItem& task) {
    if (!m_finished)
        Fill(task);
}

void COrgReminderDlg::DropWindow() {
    Finish();
}
