#pragma once
// A scripted user-interface service for tests: records every call verbatim and answers
// from queues filled by the test. An empty queue gives the cautious answer (Cancel, No, none).

#include "platform/desktop.h"

#include <deque>
#include <vector>

struct COrgFakeUiCall {
    // "message", "choice", "prompt", "password", "open", "save", "folder", "menu", "url", "show"
    QString kind;
    QString text;
    QString caption;
    QStringList extra; // buttons of a choice, the filter of a chooser
};

class COrgFakeDesktop : public COrgDesktop {
public:
    int MessageBox(const QString& text, const QString& caption, EOrgMsgButtons buttons,
                   EOrgMsgIcon icon) override;
    int AskChoice(const QString& text, const QString& caption, const QStringList& buttons,
                  int defaultButton) override;
    std::optional<QString> PromptText(const QString& prompt, const QString& caption,
                                      const QString& initial) override;
    std::optional<QString> PromptPassword(EOrgPasswordMode mode) override;
    std::optional<QString> ChooseOpenFile(const QString& title, const QString& filter,
                                          const QString& startPath) override;
    std::optional<QString> ChooseSaveFile(const QString& title, const QString& filter,
                                          const QString& startPath) override;
    std::optional<QString> ChooseFolder(const QString& title, const QString& startPath) override;
    int ChooseFromMenu(const QList<SOrgMenuChoice>& menu) override;
    void Beep() override { ++m_beeps; }
    void StatusTip(const QString& text) override { m_statusTips << text; }
    bool OpenUrl(const QString& target) override;
    bool ShowInFileManager(const QString& path) override;
    QString ClipboardText() override { return m_clipboard; }
    void SetClipboardText(const QString& text) override { m_clipboard = text; }

    // Answers, consumed in order: message boxes and choices take integers, prompts and choosers texts.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    void QueueText(std::optional<QString> text) { m_texts.push_back(std::move(text)); }
    // The next pop-up menu chooses the entry with this path ("Submenu > Entry"; none: cancelled);
    // without one it answers from the integer queue.
    void ChooseMenuEntry(const QString& path) { m_menuPath = path; }

    // Texts of the message boxes shown, in order.
    QStringList Messages() const;
    const std::vector<COrgFakeUiCall>& Calls() const { return m_calls; }
    int Beeps() const { return m_beeps; }
    const QStringList& StatusTips() const { return m_statusTips; }
    const QStringList& Opened() const { return m_opened; }
    void Clear();

private:
    int NextAnswer(int fallback);
    std::optional<QString> NextText();

    std::vector<COrgFakeUiCall> m_calls;
    std::deque<int> m_answers;
    std::deque<std::optional<QString>> m_texts;
    QStringList m_statusTips;
    QStringList m_opened;
    QString m_clipboard;
    QString m_menuPath;
    int m_beeps = 0;
};
