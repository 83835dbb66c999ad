/*
 * Scripted desktop for tests. Each request appends a record of its kind and arguments to m_calls,
 * then takes its answer in queue order: m_answers for numeric answers and m_texts for optional
 * strings. An empty queue gives the cancelling answer. A menu can instead be answered through
 * m_menuPath, matched against the flattened entry texts. OpenUrl and ShowInFileManager succeed and
 * collect their targets in m_opened.
 */
#include "platform/fake_desktop.h"

int COrgFakeDesktop::NextAnswer(int fallback) {
    // An empty queue gives the caller's fallback, so an unscripted dialog behaves like the console
    // one.
    if (m_answers.empty())
        return fallback;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<QString> COrgFakeDesktop::NextText() {
    if (m_texts.empty())
        return std::nullopt;
    // A queued nullopt stands for a cancelled dialog, as does an empty queue.
    const bool cancelled = !m_texts.front().has_value();
    const QString text = cancelled ? QString() : *m_texts.front();
    m_texts.pop_front();
    if (cancelled)
        return std::nullopt;
    return text;
}

int COrgFakeDesktop::MessageBox(const QString& text, const QString& caption, EOrgMsgButtons buttons,
                                EOrgMsgIcon) {
    m_calls.push_back({QStringLiteral("message"), text, caption, {}});
    // Ok answers Ok, YesNo answers No, AbortRetryIgnore answers Abort, and every other set answers
    // Cancel.
    int fallback = OrgIdCancel;
    if (buttons == EOrgMsgButtons::Ok)
        fallback = OrgIdOk;
    else if (buttons == EOrgMsgButtons::YesNo)
        fallback = OrgIdNo;
    else if (buttons == EOrgMsgButtons::AbortRetryIgnore)
        fallback = OrgIdAbort;
    return NextAnswer(fallback);
}

int COrgFakeDesktop::AskChoice(const QString& text, const QString& caption, const QStringList& buttons,
                               int defaultButton) {
    // The default button's index is appended, as text, after the button labels.
    m_calls.push_back(
        {QStringLiteral("choice"), text, caption, buttons + QStringList{QString::number(defaultButton)}});
    return NextAnswer(-1);
}

std::optional<QString> COrgFakeDesktop::PromptText(const QString& prompt, const QString& caption,
                                                   const QString& initial) {
    m_calls.push_back({QStringLiteral("prompt"), prompt, caption, {initial}});
    return NextText();
}

std::optional<QString> COrgFakeDesktop::PromptPassword(EOrgPasswordMode mode) {
    // The mode is recorded as "enter" or "new" in the text slot.
    m_calls.push_back({QStringLiteral("password"),
                       mode == EOrgPasswordMode::Enter ? QStringLiteral("enter") : QStringLiteral("new"),
                       {},
                       {}});
    return NextText();
}

std::optional<QString> COrgFakeDesktop::ChooseOpenFile(const QString& title, const QString& filter,
                                                       const QString& startPath) {
    // startPath goes in the caption slot and the filter in the list.
    m_calls.push_back({QStringLiteral("open"), title, startPath, {filter}});
    return NextText();
}

std::optional<QString> COrgFakeDesktop::ChooseSaveFile(const QString& title, const QString& filter,
                                                       const QString& startPath) {
    m_calls.push_back({QStringLiteral("save"), title, startPath, {filter}});
    return NextText();
}

std::optional<QString> COrgFakeDesktop::ChooseFolder(const QString& title, const QString& startPath) {
    m_calls.push_back({QStringLiteral("folder"), title, startPath, {}});
    return NextText();
}

namespace {
// Separators are dropped. A leaf's text carries the path of its submenus joined with " > ": a
// submenu "Copy" holding "Link" gives "Copy > Link".
void Flatten(const QList<SOrgMenuChoice>& menu, const QString& prefix, QStringList& into) {
    for (const SOrgMenuChoice& choice : menu) {
        if (choice.IsSeparator())
            continue;
        if (choice.submenu.isEmpty())
            into << prefix + choice.text;
        else
            Flatten(choice.submenu, prefix + choice.text + QStringLiteral(" > "), into);
    }
}
} // namespace

int COrgFakeDesktop::ChooseFromMenu(const QList<SOrgMenuChoice>& menu) {
    QStringList entries;
    Flatten(menu, QString(), entries);
    m_calls.push_back({QStringLiteral("menu"), {}, {}, entries});
    // m_menuPath answers one menu only and is cleared after use. A path not among the entries
    // gives -1 from indexOf, and m_answers is left untouched.
    if (!m_menuPath.isEmpty()) {
        const int index = int(entries.indexOf(m_menuPath));
        m_menuPath.clear();
        return index;
    }
    return NextAnswer(-1);
}

bool COrgFakeDesktop::OpenUrl(const QString& target) {
    m_calls.push_back({QStringLiteral("url"), target, {}, {}});
    m_opened << target;
    return true;
}

bool COrgFakeDesktop::ShowInFileManager(const QString& path) {
    m_calls.push_back({QStringLiteral("show"), path, {}, {}});
    m_opened << path;
    return true;
}

// Collects the text of message and choice records only, in call order.
QStringList COrgFakeDesktop::Messages() const {
    QStringList texts;
    for (const auto& call : m_calls)
        if (call.kind == QLatin1String("message") || call.kind == QLatin1String("choice"))
            texts << call.text;
    return texts;
}

// Empties the recorded calls and opened targets, the queued answers and texts, the status tips and
// the beep count, so one fake can serve several steps of a test.
void COrgFakeDesktop::Clear() {
    m_calls.clear();
    m_answers.clear();
    m_texts.clear();
    m_statusTips.clear();
    m_opened.clear();
    m_beeps = 0;
}
