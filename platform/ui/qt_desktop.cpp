/*
 * Implements the desktop user-interface service on Qt: message boxes, free-form choices, text and
 * password prompts, file and folder choosers, a popup menu, status tips, handing links and files
 * to the desktop, and the clipboard. Every dialog is parented through Parent(), so it sits over
 * the window set by SetParentWindow or, failing that, the active window. The file choosers share
 * m_lastFolder: a successful choice updates it, and StartPath falls back to it when the caller
 * gives no start folder. Filters and texts from the core pass through OrgQtFileFilter and
 * OrgQtDisplayText before Qt sees them.
 */
#include "platform/ui/qt_desktop.h"

#include "platform/ui/password_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolTip>
#include <QUrl>

namespace {
// Caption used by every box and prompt whose caller passes an empty caption.
const QString kProgramTitle = QStringLiteral("Zumbrel");

// EOrgMsgIcon::None, and any value not listed, falls to the default and gets no icon.
QMessageBox::Icon ToQtIcon(EOrgMsgIcon icon) {
    switch (icon) {
    case EOrgMsgIcon::Information:
        return QMessageBox::Information;
    case EOrgMsgIcon::Warning:
        return QMessageBox::Warning;
    case EOrgMsgIcon::Error:
        return QMessageBox::Critical;
    case EOrgMsgIcon::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}
} // namespace

// Splits on '|' while dropping empty pieces, then pairs the pieces as name and patterns, turning
// ';' between patterns into spaces. Example: "Text|*.txt|Other|*.a;*.b||" gives Text, *.txt,
// Other, *.a;*.b and so "Text (*.txt);;Other (*.a *.b)". A trailing name with no pattern after it
// is dropped by the i + 1 bound.
QString OrgQtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString OrgQtDisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// m_parent is a QPointer, so it reads null once that window is destroyed; the active window, which
// may itself be null, stands in then.
QWidget* COrgQtDesktop::Parent() const {
    if (m_parent)
        return m_parent;
    return QApplication::activeWindow();
}

int COrgQtDesktop::MessageBox(const QString& text, const QString& caption, EOrgMsgButtons buttons,
                              EOrgMsgIcon icon) {
    QMessageBox box(ToQtIcon(icon), caption.isEmpty() ? kProgramTitle : caption, OrgQtDisplayText(text),
                    QMessageBox::NoButton, Parent());
    box.setTextFormat(Qt::PlainText);
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Choice> choices;
    switch (buttons) {
    case EOrgMsgButtons::Ok:
        choices = {{QMessageBox::Ok, OrgIdOk}};
        break;
    case EOrgMsgButtons::OkCancel:
        choices = {{QMessageBox::Ok, OrgIdOk}, {QMessageBox::Cancel, OrgIdCancel}};
        break;
    case EOrgMsgButtons::YesNo:
        choices = {{QMessageBox::Yes, OrgIdYes}, {QMessageBox::No, OrgIdNo}};
        break;
    case EOrgMsgButtons::YesNoCancel:
        choices = {
            {QMessageBox::Yes, OrgIdYes}, {QMessageBox::No, OrgIdNo}, {QMessageBox::Cancel, OrgIdCancel}};
        break;
    case EOrgMsgButtons::RetryCancel:
        choices = {{QMessageBox::Retry, OrgIdRetry}, {QMessageBox::Cancel, OrgIdCancel}};
        break;
    case EOrgMsgButtons::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, OrgIdAbort},
                   {QMessageBox::Retry, OrgIdRetry},
                   {QMessageBox::Ignore, OrgIdIgnore}};
        break;
    }
    // The Choice table drives both directions: its buttons build the box, and the standard button
    // that exec() returns is mapped back to its EOrgMsgResult code. The first entry becomes the
    // default, so OK, Yes, Retry or Abort is preselected.
    QMessageBox::StandardButtons standard;
    for (const Choice& c : choices)
        standard |= c.button;
    box.setStandardButtons(standard);
    box.setDefaultButton(choices.front().button);
    const int clicked = box.exec();
    for (const Choice& c : choices)
        if (clicked == c.button)
            return c.result;
    // Closed without a button: the cautious answer.
    return buttons == EOrgMsgButtons::Ok ? OrgIdOk : buttons == EOrgMsgButtons::YesNo ? OrgIdNo : OrgIdCancel;
}

int COrgQtDesktop::AskChoice(const QString& text, const QString& caption, const QStringList& buttons,
                             int defaultButton) {
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? kProgramTitle : caption,
                    OrgQtDisplayText(text), QMessageBox::NoButton, Parent());
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton*> pushButtons;
    for (const QString& label : buttons)
        pushButtons << box.addButton(label, QMessageBox::ActionRole);
    if (defaultButton >= 0 && defaultButton < pushButtons.size())
        box.setDefaultButton(pushButtons[defaultButton]);
    box.exec();
    // indexOf gives -1 when clickedButton() is null or is not one of the added buttons.
    return static_cast<int>(pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

std::optional<QString> COrgQtDesktop::PromptText(const QString& prompt, const QString& caption,
                                                 const QString& initial) {
    // ok tells whether the dialog was accepted, so an accepted empty line still comes back as an
    // empty string rather than nullopt.
    bool ok = false;
    const QString text = QInputDialog::getText(Parent(), caption.isEmpty() ? kProgramTitle : caption,
                                               OrgQtDisplayText(prompt), QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> COrgQtDesktop::PromptPassword(EOrgPasswordMode mode) {
    COrgPasswordDialog dialog(mode, Parent());
    // Only an accepted dialog yields its password; rejecting or closing it returns nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Password();
}

std::optional<QString> COrgQtDesktop::ChooseOpenFile(const QString& title, const QString& filter,
                                                     const QString& startPath) {
    const QString path =
        QFileDialog::getOpenFileName(Parent(), title, StartPath(startPath), OrgQtFileFilter(filter));
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return std::nullopt;
    // Stores the file's folder, so the next chooser opened without a start path begins there.
    Remember(path);
    return path;
}

std::optional<QString> COrgQtDesktop::ChooseSaveFile(const QString& title, const QString& filter,
                                                     const QString& startPath) {
    const QString path =
        QFileDialog::getSaveFileName(Parent(), title, StartPath(startPath), OrgQtFileFilter(filter));
    if (path.isEmpty())
        return std::nullopt;
    Remember(path);
    return path;
}

std::optional<QString> COrgQtDesktop::ChooseFolder(const QString& title, const QString& startPath) {
    const QString path = QFileDialog::getExistingDirectory(Parent(), title, StartPath(startPath));
    if (path.isEmpty())
        return std::nullopt;
    // The chosen folder itself, not its parent, becomes the next start folder.
    m_lastFolder = path;
    return path;
}

int COrgQtDesktop::ChooseFromMenu(const QList<SOrgMenuChoice>& menu) {
    QMenu popup(Parent());
    // number counts only actions, in depth-first order, and is captured by reference, so submenus
    // continue the same count. Example: A, a separator, a submenu holding B and C, then D give A
    // 0, B 1, C 2 and D 3. Separators and submenu titles get no number.
    int number = 0;
    const std::function<void(QMenu*, const QList<SOrgMenuChoice>&)> fill =
        [&](QMenu* into, const QList<SOrgMenuChoice>& choices) {
            for (const SOrgMenuChoice& choice : choices) {
                if (choice.IsSeparator())
                    into->addSeparator();
                else if (choice.submenu.isEmpty())
                    into->addAction(choice.text)->setData(number++);
                else
                    fill(into->addMenu(choice.text), choice.submenu);
            }
        };
    fill(&popup, menu);
    const QAction* chosen = popup.exec(QCursor::pos());
    // Dismissing the menu makes exec() return null, hence -1.
    return chosen ? chosen->data().toInt() : -1;
}

QString COrgQtDesktop::StartPath(const QString& startPath) const {
    if (!startPath.isEmpty())
        return startPath;
    // Without a place of the caller's, the chooser opens where the user chose last, or in the
    // documents folder; never in whatever folder the program happened to be started from.
    if (!m_lastFolder.isEmpty())
        return m_lastFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void COrgQtDesktop::Remember(const QString& chosenFile) {
    m_lastFolder = QFileInfo(chosenFile).absolutePath();
}

void COrgQtDesktop::Beep() {
    QApplication::beep();
}

void COrgQtDesktop::StatusTip(const QString& text) {
    // A sink installed by SetStatusTipSink takes precedence; without one, the tip appears as a
    // tooltip at the mouse pointer.
    if (m_statusSink)
        m_statusSink(text);
    else
        QToolTip::showText(QCursor::pos(), OrgQtDisplayText(text), Parent());
}

bool COrgQtDesktop::OpenUrl(const QString& target) {
    // An existing local path becomes a file URL; anything else is parsed by QUrl::fromUserInput as
    // an address a user might type.
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
    // mailto: and callto: links skip that parsing and are passed exactly as given.
    if (target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
        target.startsWith(QLatin1String("callto:"), Qt::CaseInsensitive))
        return QDesktopServices::openUrl(QUrl(target));
    return QDesktopServices::openUrl(url);
}

bool COrgQtDesktop::ShowInFileManager(const QString& path) {
    // Asks the freedesktop FileManager1 service on the session bus to show the item selected; the
    // arguments are a list holding the file's URL and an empty startup id.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Blocks for at most 2000 ms. Any reply other than a normal reply, such as an error or a
    // timeout, leads to the fallback below.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // No file manager on the bus: open the folder itself.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

QString COrgQtDesktop::ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

void COrgQtDesktop::SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
