/*
 * Answers the user-interface calls from two queues the test fills, an integer queue for message
 * boxes and choices and a text queue for prompts and choosers, after first appending each call to
 * m_calls. An empty queue falls back to a fixed answer per call kind. Opening a link or a path
 * always succeeds and also records the target in m_opened.
 */
#include "platform/fake_ui_service.h"

// Takes answers in the order they were queued; when none is left it returns the caller's fallback.
int COrgFakeUiService::NextAnswer(int fallback) {
    if (m_answers.empty())
        return fallback;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<QString> COrgFakeUiService::NextText() {
    if (m_texts.empty())
        return std::nullopt;
    // A queued nullopt stands for a cancelled dialog and is used up like a text, so the following
    // entry answers the following prompt.
    const bool cancelled = !m_texts.front().has_value();
    const QString text = cancelled ? QString() : *m_texts.front();
    m_texts.pop_front();
    if (cancelled)
        return std::nullopt;
    return text;
}

int COrgFakeUiService::MessageBox(const QString& text, const QString& caption, EOrgMsgButtons buttons,
                                  EOrgMsgIcon) {
    m_calls.push_back({QStringLiteral("message"), text, caption, {}});
    // Fallback by button set: Ok gives OrgIdOk, YesNo gives OrgIdNo, AbortRetryIgnore gives
    // OrgIdAbort, any other set gives OrgIdCancel.
    int fallback = OrgIdCancel;
    if (buttons == EOrgMsgButtons::Ok)
        fallback = OrgIdOk;
    else if (buttons == EOrgMsgButtons::YesNo)
        fallback = OrgIdNo;
    else if (buttons == EOrgMsgButtons::AbortRetryIgnore)
        fallback = OrgIdAbort;
    return NextAnswer(fallback);
}

int COrgFakeUiService::AskChoice(const QString& text, const QString& caption, const QStringList& buttons,
                                 int defaultButton) {
    // The default button's index is appended after the buttons: buttons {"A","B"} with default 1
    // record extra {"A","B","1"}.
    m_calls.push_back(
        {QStringLiteral("choice"), text, caption, buttons + QStringList{QString::number(defaultButton)}});
    return NextAnswer(-1);
}

std::optional<QString> COrgFakeUiService::PromptText(const QString& prompt, const QString& caption,
                                                     const QString& initial) {
    m_calls.push_back({QStringLiteral("prompt"), prompt, caption, {initial}});
    return NextText();
}

std::optional<QString> COrgFakeUiService::PromptPassword(EOrgPasswordMode mode) {
    // Any mode other than Enter is recorded as "new".
    m_calls.push_back({QStringLiteral("password"),
                       mode == EOrgPasswordMode::Enter ? QStringLiteral("enter") : QStringLiteral("new"),
                       {},
                       {}});
    return NextText();
}

std::optional<QString> COrgFakeUiService::ChooseOpenFile(const QString& title, const QString& filter,
                                                         const QString& startPath) {
    // The start path goes into the caption field and the filter into extra, for the open, save and
    // folder choosers alike.
    m_calls.push_back({QStringLiteral("open"), title, startPath, {filter}});
    return NextText();
}

std::optional<QString> COrgFakeUiService::ChooseSaveFile(const QString& title, const QString& filter,
                                                         const QString& startPath) {
    m_calls.push_back({QStringLiteral("save"), title, startPath, {filter}});
    return NextText();
}

std::optional<QString> COrgFakeUiService::ChooseFolder(const QString& title, const QString& startPath) {
    m_calls.push_back({QStringLiteral("folder"), title, startPath, {}});
    return NextText();
}

bool COrgFakeUiService::OpenUrl(const QString& target) {
    m_calls.push_back({QStringLiteral("url"), target, {}, {}});
    m_opened << target;
    return true;
}

bool COrgFakeUiService::ShowInFileManager(const QString& path) {
    m_calls.push_back({QStringLiteral("show"), path, {}, {}});
    m_opened << path;
    return true;
}

// Choices count as message boxes here, so their texts appear too, in call order.
QStringList COrgFakeUiService::Messages() const {
    QStringList texts;
    for (const auto& call : m_calls)
        if (call.kind == QLatin1String("message") || call.kind == QLatin1String("choice"))
            texts << call.text;
    return texts;
}

// The clipboard text and the chosen menu path are kept.
void COrgFakeUiService::Clear() {
    m_calls.clear();
    m_answers.clear();
    m_texts.clear();
    m_statusTips.clear();
    m_opened.clear();
    m_beeps = 0;
}
