#pragma once
// The user-interface service of the desktop program: Qt message boxes, prompts and file
// choosers, the desktop's handlers for files and links, the clipboard.

#include "platform/desktop.h"

#include <QPointer>
#include <QWidget>

class COrgQtDesktop : public COrgDesktop {
public:
    // Boxes are parented to this window when it exists (the main window, once shown).
    void SetParentWindow(QWidget* parent) { m_parent = parent; }
    // Receives status tips (the main window shows them on its status line).
    void SetStatusTipSink(std::function<void(const QString&)> sink) { m_statusSink = std::move(sink); }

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
    void Beep() override;
    void StatusTip(const QString& text) override;
    bool OpenUrl(const QString& target) override;
    bool ShowInFileManager(const QString& path) override;
    QString ClipboardText() override;
    void SetClipboardText(const QString& text) override;

private:
    QString StartPath(const QString& startPath) const;
    void Remember(const QString& chosenFile);

    QWidget* Parent() const;

    QPointer<QWidget> m_parent;
    std::function<void(const QString&)> m_statusSink;
    QString m_lastFolder; // of the last file or folder chosen in this run
};

// "Name|*.ext|Other|*.a;*.b||" as the program writes filters, in Qt's "Name (*.ext);;..." form.
QString OrgQtFileFilter(const QString& filter);
// Texts with Windows line ends shown as Qt shows lines.
QString OrgQtDisplayText(const QString& text);
