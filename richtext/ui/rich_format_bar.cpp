/*
 * Builds a toolbar of formatting and clipboard commands for one QTextEdit and keeps its check
 * marks in step with the edit's cursor. Each command is a QAction carrying its enum id as data.
 * AddCommand creates the action and routes its trigger to RunCommand, and Command finds it again
 * by that id. RunCommand applies the change through the edit's format, alignment or clipboard
 * calls, asking CanEdit first for every command but Copy, and ends by calling UpdateCommandStates.
 * UpdateCommandStates also runs on the edit's format, cursor and selection signals, so the bold,
 * italic, underline and alignment marks follow the selection.
 */
#include "richtext/ui/rich_format_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {
// True when every character of the selection (or the insertion format without one) passes.
template <typename Test>
bool SelectionHas(const QTextEdit* edit, Test test) {
    // With a selection, the loop walks the blocks from the one holding start until a block begins
    // at or past end. A fragment that only partly overlaps the selection still takes part, so
    // half-selecting a bold word next to plain text reports false.
    const QTextCursor cursor = edit->textCursor();
    if (!cursor.hasSelection())
        return test(edit->currentCharFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextDocument* document = edit->document();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // selectionEnd is exclusive, so the skip is exact at both edges: a fragment at 0 of
            // length 3 against a selection starting at 3 ends at start and is skipped, as is a
            // fragment starting exactly at end.
            if (!fragment.isValid() || fragment.position() + fragment.length() <= start ||
                fragment.position() >= end)
                continue;
            if (!test(fragment.charFormat()))
                return false;
        }
    }
    return true;
}
} // namespace

COrgRichFormatBar::COrgRichFormatBar(QTextEdit* note, QWidget* parent) : QToolBar(parent), m_note(note) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The default chooser opens the Qt colour dialog over the bar. A cancelled dialog gives an
    // invalid colour, which is turned into nullopt so RunCommand leaves the text alone;
    // SetColorChooser can replace this chooser.
    m_chooseColor = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor color = QColorDialog::getColor(initial, this);
        if (!color.isValid())
            return std::nullopt;
        return color;
    };
    // QIcon::fromTheme gives a null icon when the current theme has no icon of that name.
    const auto themed = [](QAction* action, const char* icon) {
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    };
    themed(AddCommand(OrgPaneCmdBold, QStringLiteral("B"), QStringLiteral("Bold (Ctrl+B)"),
                      QKeySequence(Qt::CTRL | Qt::Key_B), true),
           "format-text-bold");
    themed(AddCommand(OrgPaneCmdItalic, QStringLiteral("I"), QStringLiteral("Italic (Ctrl+I)"),
                      QKeySequence(Qt::CTRL | Qt::Key_I), true),
           "format-text-italic");
    themed(AddCommand(OrgPaneCmdUnderline, QStringLiteral("U"), QStringLiteral("Underline (Ctrl+U)"),
                      QKeySequence(Qt::CTRL | Qt::Key_U), true),
           "format-text-underline");
    themed(AddCommand(OrgPaneCmdTextColor, QStringLiteral("Color"), QStringLiteral("Change text color"),
                      QKeySequence(), false),
           "format-text-color");
    // Without theme icons the letters stand in, drawn in the effect they switch.
    for (const auto& [id, apply] : std::initializer_list<std::pair<int, void (*)(QFont&)>>{
             {OrgPaneCmdBold, [](QFont& font) { font.setBold(true); }},
             {OrgPaneCmdItalic, [](QFont& font) { font.setItalic(true); }},
             {OrgPaneCmdUnderline, [](QFont& font) { font.setUnderline(true); }}}) {
        // Command finds the action just added by its id. The font changed here is the button's own
        // font, not the note's text format.
        QFont font = Command(id)->font();
        apply(font);
        Command(id)->setFont(font);
    }
    addSeparator();
    // ExclusiveOptional lets at most one alignment be checked but still allows all three to be
    // clear. UpdateCommandStates relies on this for justified text.
    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const struct {
        int id;
        const char* text;
        const char* toolTip;
        Qt::Key key;
        const char* icon;
    } aligns[] = {
        {OrgPaneCmdAlignLeft, "Left", "Align left (Ctrl+L)", Qt::Key_L, "format-justify-left"},
        {OrgPaneCmdAlignCenter, "Center", "Align center (Ctrl+E)", Qt::Key_E, "format-justify-center"},
        {OrgPaneCmdAlignRight, "Right", "Align right (Ctrl+R)", Qt::Key_R, "format-justify-right"},
    };
    for (const auto& align : aligns) {
        // Each alignment gets Ctrl plus its key, which AddCommand also attaches to the note, and
        // then joins the exclusive group.
        QAction* action =
            AddCommand(align.id, QString::fromLatin1(align.text), QString::fromLatin1(align.toolTip),
                       QKeySequence(Qt::CTRL | align.key), true);
        themed(action, align.icon);
        m_alignGroup->addAction(action);
    }
    addSeparator();
    // The note edit has these keys of its own; a shortcut here would only make them ambiguous.
    themed(AddCommand(OrgPaneCmdCut, QStringLiteral("Cut"), QStringLiteral("Cut (Ctrl+X)"), QKeySequence(),
                      false),
           "edit-cut");
    themed(AddCommand(OrgPaneCmdCopy, QStringLiteral("Copy"), QStringLiteral("Copy (Ctrl+C)"), QKeySequence(),
                      false),
           "edit-copy");
    themed(AddCommand(OrgPaneCmdPaste, QStringLiteral("Paste"), QStringLiteral("Paste (Ctrl+V)"),
                      QKeySequence(), false),
           "edit-paste");
    addSeparator();
    // The command is named "Plain" on the bar, and RunCommand resets it to an empty format rather
    // than merging.
    themed(AddCommand(OrgPaneCmdRemoveFormatting, QStringLiteral("Plain"),
                      QStringLiteral("Remove formatting"), QKeySequence(), false),
           "format-text-clear");

    // Each of these signals re-reads the whole selection through SelectionHas, so a large
    // selection is walked on every cursor move.
    connect(m_note, &QTextEdit::currentCharFormatChanged, this, &COrgRichFormatBar::UpdateCommandStates);
    connect(m_note, &QTextEdit::cursorPositionChanged, this, &COrgRichFormatBar::UpdateCommandStates);
    connect(m_note, &QTextEdit::selectionChanged, this, &COrgRichFormatBar::UpdateCommandStates);
}

// Creates one checkable or plain action owned by the bar and tags it with id as data, so Command
// and SetEditable can find it. A non-empty shortcut is also added to the note; the note being one
// of the action's widgets is what lets the shortcut fire while the note has the focus.
QAction* COrgRichFormatBar::AddCommand(int id, const QString& text, const QString& toolTip,
                                       const QKeySequence& shortcut, bool checkable) {
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setToolTip(toolTip);
    action->setCheckable(checkable);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // Only while the note has the focus: the windows around it have their own uses for these keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_note->addAction(action);
    }
    // The trigger passes only the id. A checkable action has already toggled itself when triggered
    // fires, so RunCommand reads the new state from the action.
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    addAction(action);
    return action;
}

// A linear search over the bar's actions. Separators carry no data and read as 0, and they are
// also excluded explicitly. Returns null for an id that was never added.
QAction* COrgRichFormatBar::Command(int id) const {
    for (QAction* action : actions()) {
        if (action->data().toInt() == id && !action->isSeparator())
            return action;
    }
    return nullptr;
}

// Separators read as id 0 and are skipped, and Copy stays enabled because it never changes the
// note. This only greys out buttons; RunCommand asks CanEdit on its own, so a command that is
// triggered anyway is still refused when the predicate says no.
void COrgRichFormatBar::SetEditable(bool editable) {
    for (QAction* action : actions()) {
        const int id = action->data().toInt();
        if (id != 0 && id != OrgPaneCmdCopy)
            action->setEnabled(editable);
    }
}

// Every command but Copy does nothing when CanEdit is false. A refused command still ends in
// UpdateCommandStates, which puts back a check mark that the click toggled.
void COrgRichFormatBar::RunCommand(int id) {
    const bool editable = CanEdit();
    QTextCharFormat format;
    switch (id) {
    case OrgPaneCmdBold:
        if (!editable)
            break;
        // The checked state is already the wanted one: checked merges Bold weight and unchecked
        // merges Normal. Because the format is a merge that sets only the weight, italic, colour
        // and the rest stay as they were.
        format.setFontWeight(Command(id)->isChecked() ? QFont::Bold : QFont::Normal);
        m_note->mergeCurrentCharFormat(format);
        break;
    case OrgPaneCmdItalic:
        if (!editable)
            break;
        format.setFontItalic(Command(id)->isChecked());
        m_note->mergeCurrentCharFormat(format);
        break;
    case OrgPaneCmdUnderline:
        if (!editable)
            break;
        format.setFontUnderline(Command(id)->isChecked());
        m_note->mergeCurrentCharFormat(format);
        break;
    case OrgPaneCmdTextColor: {
        if (!editable || !m_chooseColor)
            break;
        // The chooser opens on the colour at the cursor. Either nullopt or an invalid colour from
        // the chooser leaves the text unchanged.
        const std::optional<QColor> color = m_chooseColor(m_note->currentCharFormat().foreground().color());
        if (!color || !color->isValid())
            break;
        format.setForeground(*color);
        m_note->mergeCurrentCharFormat(format);
        break;
    }
    case OrgPaneCmdAlignLeft:
    case OrgPaneCmdAlignCenter:
    case OrgPaneCmdAlignRight:
        if (!editable)
            break;
        // Center maps to AlignHCenter and Right to AlignRight, which UpdateCommandStates reads
        // back onto the same buttons.
        m_note->setAlignment(id == OrgPaneCmdAlignLeft     ? Qt::AlignLeft
                             : id == OrgPaneCmdAlignCenter ? Qt::AlignHCenter
                                                           : Qt::AlignRight);
        break;
    case OrgPaneCmdCut:
        if (editable)
            m_note->cut();
        break;
    case OrgPaneCmdCopy:
        m_note->copy();
        break;
    case OrgPaneCmdPaste:
        if (editable)
            m_note->paste();
        break;
    case OrgPaneCmdRemoveFormatting: {
        if (!editable)
            break;
        // With a selection, setCharFormat replaces every format in it with an empty one, so bold,
        // colour, font and size all go. Without a selection, only the format for the next typed
        // text is reset.
        QTextCursor cursor = m_note->textCursor();
        if (cursor.hasSelection())
            cursor.setCharFormat(QTextCharFormat());
        else
            m_note->setCurrentCharFormat(QTextCharFormat());
        break;
    }
    default:
        break;
    }
    // Runs after every command, including refused ones, so the check marks always show the note's
    // real state.
    UpdateCommandStates();
}

void COrgRichFormatBar::UpdateCommandStates() {
    // Bold counts from DemiBold up, so a semibold or black run also shows as bold. The same
    // threshold is used when a document is read back into the model.
    Command(OrgPaneCmdBold)->setChecked(SelectionHas(m_note, [](const QTextCharFormat& f) {
        return f.fontWeight() >= QFont::DemiBold;
    }));
    Command(OrgPaneCmdItalic)->setChecked(SelectionHas(m_note, [](const QTextCharFormat& f) {
        return f.fontItalic();
    }));
    Command(OrgPaneCmdUnderline)->setChecked(SelectionHas(m_note, [](const QTextCharFormat& f) {
        return f.fontUnderline();
    }));
    // Alignment comes from the paragraph at the cursor only. Center wins over everything else.
    // Right needs a right or trailing bit with neither center nor justify. Left is checked only
    // when none of center, justify, right or trailing is set, so a justified paragraph leaves all
    // three buttons clear.
    const Qt::Alignment horizontal = m_note->alignment() & Qt::AlignHorizontal_Mask;
    Command(OrgPaneCmdAlignCenter)->setChecked(horizontal & Qt::AlignHCenter);
    Command(OrgPaneCmdAlignRight)
        ->setChecked(!(horizontal & (Qt::AlignHCenter | Qt::AlignJustify)) &&
                     (horizontal & (Qt::AlignRight | Qt::AlignTrailing)));
    Command(OrgPaneCmdAlignLeft)
        ->setChecked(
            !(horizontal & (Qt::AlignHCenter | Qt::AlignJustify | Qt::AlignRight | Qt::AlignTrailing)));
}
