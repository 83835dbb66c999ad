#pragma once
// The formatting toolbar of a rich-text note: bold, italic, underline, text colour, the three
// alignments, cut, copy, paste and "Remove formatting", acting on one QTextEdit. The display pane
// and the item editors show the same bar over their notes.

#include <QColor>
#include <QToolBar>
#include <functional>
#include <optional>

class QActionGroup;
class QTextEdit;

// The toolbar's commands, in toolbar order.
enum EOrgPaneCommand {
    OrgPaneCmdBold = 32820,
    OrgPaneCmdItalic = 32821,
    OrgPaneCmdUnderline = 32822,
    OrgPaneCmdTextColor = 32907,
    OrgPaneCmdAlignLeft = 32823,
    OrgPaneCmdAlignCenter = 32824,
    OrgPaneCmdAlignRight = 32825,
    OrgPaneCmdCut = 32828,
    OrgPaneCmdCopy = 32826,
    OrgPaneCmdPaste = 32827,
    OrgPaneCmdRemoveFormatting = 32926,
};

class COrgRichFormatBar : public QToolBar {
    Q_OBJECT
public:
    // The bar's key shortcuts (Ctrl+B, ...) are added to note and act only while it has the focus.
    COrgRichFormatBar(QTextEdit* note, QWidget* parent = nullptr);

    QAction* Command(int id) const;
    // Whether the commands that change the note may act (Copy always may); asked at each command.
    void SetEditablePredicate(std::function<bool()> editable) { m_editable = std::move(editable); }
    // Enables every command but Copy, as the note can be changed or not.
    void SetEditable(bool editable);
    // Asks the user for a text colour; tests install a scripted one.
    void SetColorChooser(std::function<std::optional<QColor>(const QColor&)> chooser) {
        m_chooseColor = std::move(chooser);
    }
    void RunCommand(int id);
    // The check marks follow the selection.
    void UpdateCommandStates();

private:
    QAction* AddCommand(int id, const QString& text, const QString& toolTip, const QKeySequence& shortcut,
                        bool checkable);
    bool CanEdit() const { return !m_editable || m_editable(); }

    QTextEdit* m_note;
    QActionGroup* m_alignGroup = nullptr;
    std::function<bool()> m_editable;
    std::function<std::optional<QColor>(const QColor&)> m_chooseColor;
};
