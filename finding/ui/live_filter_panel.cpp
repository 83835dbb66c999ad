/*
 * Puts a row of Qt controls over a live filter model and passes each control change into that
 * model. The model is either the one passed in or m_own, which the panel holds. A timer polls the
 * model, and each tick may ask for the keyword list to be redrawn, the status text to be updated
 * or FilterChanged to be emitted. The owner calls Filter or Rebuild with a folder and item type,
 * and both move the model's scope only when it differs. m_filling keeps the panel's own redraws of
 * the keyword list from being read back as user selections.
 */
#include "finding/ui/live_filter_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// With a null model, m_filter points at the member m_own, so it stays valid as long as the panel
// lives.
COrgLiveFilterPanel::COrgLiveFilterPanel(QWidget* parent, COrgLiveFilter* model)
    : QWidget(parent), m_filter(model ? model : &m_own) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_textOn = new QCheckBox(QStringLiteral("Text filter active"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("filterText"));
    m_textOn->setObjectName(QStringLiteral("filterTextOn"));
    m_keywordsOn = new QCheckBox(QStringLiteral("Keywords filter active"), this);
    m_keywordsOn->setObjectName(QStringLiteral("filterKeywordsOn"));
    m_keywords = new QListWidget(this);
    m_keywords->setObjectName(QStringLiteral("filterKeywords"));
    m_keywords->setSelectionMode(QAbstractItemView::MultiSelection);
    m_any = new QRadioButton(QStringLiteral("OR"), this);
    m_all = new QRadioButton(QStringLiteral("And"), this);
    m_any->setChecked(true);
    m_more = new QPushButton(QStringLiteral(">>"), this);
    m_more->setFixedWidth(32);
    m_status = new QLabel(m_filter->StatusText(), this);
    m_status->setObjectName(QStringLiteral("filterStatus"));
    m_status->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3)")
                                .arg(kOrgFilterStatusRgb[0])
                                .arg(kOrgFilterStatusRgb[1])
                                .arg(kOrgFilterStatusRgb[2]));
    layout->addWidget(m_textOn, 0, 0);
    layout->addWidget(m_text, 0, 1, 1, 3);
    layout->addWidget(m_keywordsOn, 1, 0);
    layout->addWidget(m_any, 1, 1);
    layout->addWidget(m_all, 1, 2);
    layout->addWidget(m_more, 1, 3);
    layout->addWidget(m_keywords, 2, 0, 1, 4);
    layout->addWidget(m_status, 3, 0, 1, 4);
    // Only the text row is hidden; its controls still exist and stay connected.
    if (m_filter->IsKeywordsOnly()) {
        m_textOn->hide();
        m_text->hide();
    }

    // Tooltips and enabled states depend on both check boxes together, so this runs once at start
    // and again after either check box toggles.
    const auto tips = [this] {
        const bool textOn = m_filter->IsTextFilterActive();
        const bool keywordsOn = m_filter->IsKeywordFilterActive();
        m_textOn->setToolTip(OrgFilterTooltip(EOrgFilterControl::TextCheck, textOn, keywordsOn));
        m_text->setToolTip(OrgFilterTooltip(EOrgFilterControl::TextEdit, textOn, keywordsOn));
        m_keywordsOn->setToolTip(OrgFilterTooltip(EOrgFilterControl::KeywordCheck, textOn, keywordsOn));
        m_keywords->setToolTip(OrgFilterTooltip(EOrgFilterControl::KeywordList, textOn, keywordsOn));
        m_any->setToolTip(OrgFilterTooltip(EOrgFilterControl::AnyButton, textOn, keywordsOn));
        m_all->setToolTip(OrgFilterTooltip(EOrgFilterControl::AllButton, textOn, keywordsOn));
        m_more->setToolTip(OrgFilterTooltip(EOrgFilterControl::MoreButton, textOn, keywordsOn));
        m_text->setEnabled(m_filter->TextEditEnabled());
        const bool keywordControls = m_filter->KeywordControlsEnabled();
        for (QWidget* w : {static_cast<QWidget*>(m_keywords), static_cast<QWidget*>(m_any),
                           static_cast<QWidget*>(m_all), static_cast<QWidget*>(m_more)})
            w->setEnabled(keywordControls);
    };
    tips();
    connect(m_textOn, &QCheckBox::toggled, this, [this, tips](bool on) {
        m_filter->SetTextFilterActive(on);
        tips();
    });
    // No redraw is done here: the status text and the owner's notice come through the timer tick.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) { m_filter->SetText(text); });
    connect(m_keywordsOn, &QCheckBox::toggled, this, [this, tips](bool on) {
        m_filter->SetKeywordFilterActive(on);
        // The panel shows what the model built at once; the search tool's owner refills nothing.
        ShowKeywords();
        tips();
    });
    // toggled fires for the button turned off as well as the one turned on; only the one turned on
    // sets the mode, so each switch sets it once.
    connect(m_any, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_filter->SetMatchMode(OrgFilterMatchAny);
    });
    connect(m_all, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_filter->SetMatchMode(OrgFilterMatchAll);
    });
    // ShowKeywords clears the list and reselects rows one by one, which fires this signal on every
    // step. Without the guard, a part-finished selection would be written back: with rows 0 and 2
    // selected in the model, the first step would report only {0}.
    connect(m_keywords, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_filling)
            return;
        std::vector<int> rows;
        for (int i = 0; i < m_keywords->count(); ++i)
            if (m_keywords->item(i)->isSelected())
                rows.push_back(i);
        m_filter->SetSelectedRows(rows);
    });
    // An empty menu text becomes a separator, but the action's data keeps the text's own index.
    // With texts {"A", "", "B"}, choosing B runs command 2.
    connect(m_more, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        const QStringList texts = m_filter->MenuTexts();
        for (int i = 0; i < texts.size(); ++i) {
            if (texts[i].isEmpty()) {
                menu.addSeparator();
                continue;
            }
            menu.addAction(texts[i])->setData(i);
        }
        // exec returns null when the menu is dismissed, and then nothing runs.
        if (QAction* chosen = menu.exec(m_more->mapToGlobal(QPoint(0, m_more->height())))) {
            m_filter->RunMenuCommand(chosen->data().toInt());
            ShowKeywords();
        }
    });
    // The timer runs from construction on and is never stopped here.
    m_timer = new QTimer(this);
    m_timer->setInterval(kOrgFilterTimerMs);
    connect(m_timer, &QTimer::timeout, this, &COrgLiveFilterPanel::OnTick);
    m_timer->start();
}

// Returns whether the scope changed, so callers can tell a new scope from a rebuild of the same
// one.
bool COrgLiveFilterPanel::MoveScope(const QString& folderPath, int itemType) {
    // A new scope counts the keywords of every item in it: only when the scope really moves.
    if (m_filter->Scope() == SOrgFilterScope{folderPath, itemType, true})
        return false;
    m_filter->SetScope(folderPath, itemType, true);
    return true;
}

// The scope is moved before IsActive is read. The returned predicate holds the raw model pointer,
// so it must not be used after that model is gone.
COrgItemFilter COrgLiveFilterPanel::Filter(const QString& folderPath, int itemType) {
    MoveScope(folderPath, itemType);
    if (!m_filter->IsActive())
        return {};
    const COrgLiveFilter* filter = m_filter;
    return [filter](const COrgItem& item) { return filter->ItemPasses(item, false); };
}

void COrgLiveFilterPanel::Rebuild(const QString& folderPath, int itemType) {
    // The items may have changed within the same scope: then the list is counted again.
    if (!MoveScope(folderPath, itemType))
        m_filter->RebuildKeywordList();
    ShowKeywords();
}

// m_filling stays set for the whole refill so the selection handler ignores the signals it causes.
void COrgLiveFilterPanel::ShowKeywords() {
    m_filling = true;
    m_keywords->clear();
    m_keywords->addItems(m_filter->ListEntries());
    for (int i = 0; i < m_keywords->count(); ++i)
        m_keywords->item(i)->setSelected(m_filter->IsSelected(i));
    m_filling = false;
}

// Each flag of the tick is handled on its own; one tick can redraw, update the status and notify
// together.
void COrgLiveFilterPanel::OnTick() {
    const SOrgFilterTick tick = m_filter->Tick();
    if (tick.listRebuilt)
        ShowKeywords();
    if (tick.statusChanged)
        m_status->setText(m_filter->StatusText());
    if (tick.notifyOwner)
        emit FilterChanged();
}
