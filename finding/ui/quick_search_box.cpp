#include "finding/ui/quick_search_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>

namespace {
// The entry's position in the result list, kept on the item: the popup may show it anywhere.
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kPopupWidth = 380;
} // namespace

COrgQuickSearchComboBox::COrgQuickSearchComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    m_entries = new QStandardItemModel(this);
    // The results are ranked by the core; the popup shows them as they are, whatever was typed.
    m_completer = new QCompleter(m_entries, this);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(20);
    // Titles run to 50 characters, wider than the box.
    m_completer->popup()->setMinimumWidth(kPopupWidth);
    lineEdit()->setCompleter(m_completer);
    m_completer->popup()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &COrgQuickSearchComboBox::OnEdited);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                const int entry = index.data(kEntryRole).toInt();
                // Taking the entry into the box would start a search for its title.
                QMetaObject::invokeMethod(
                    this, [this, entry] { ChooseEntry(entry); }, Qt::QueuedConnection);
            });
}

void COrgQuickSearchComboBox::SetScope(const QString& folderPath, int itemType) {
    m_search.SetScope(folderPath, itemType);
}

QStringList COrgQuickSearchComboBox::EntryTexts() const {
    return m_search.EntryTexts();
}

bool COrgQuickSearchComboBox::ChooseEntry(int entry) {
    return m_search.Choose(entry);
}

void COrgQuickSearchComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    COrgQuickSearch::FocusGained();
}

void COrgQuickSearchComboBox::OnEdited(const QString& text) {
    m_search.Search(text);
    m_entries->clear();
    const QStringList texts = m_search.EntryTexts();
    for (int i = 0; i < texts.size(); ++i) {
        auto* item = new QStandardItem(texts[i]);
        item->setData(i, kEntryRole);
        item->setEditable(false);
        if (m_search.EntryGuid(i).isEmpty())
            item->setFlags(Qt::ItemIsEnabled); // the separator: shown, never chosen
        m_entries->appendRow(item);
    }
    if (texts.isEmpty())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

bool COrgQuickSearchComboBox::eventFilter(QObject* watched, QEvent* event) {
    // The completer places the list by the box's width on every keystroke; its own minimum width
    // then carries it past the screen's edge, so each placement is checked.
    if (watched == m_completer->popup() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize))
        KeepListOnScreen();
    return QComboBox::eventFilter(watched, event);
}

void COrgQuickSearchComboBox::KeepListOnScreen() {
    QWidget* list = m_completer->popup();
    const QScreen* shown = list->screen() ? list->screen() : screen();
    if (!shown || !list->isVisible())
        return;
    const QRect area = shown->availableGeometry();
    QRect placed = list->geometry();
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.left() < area.left())
        placed.moveLeft(area.left());
    if (placed != list->geometry())
        list->move(placed.topLeft());
}
