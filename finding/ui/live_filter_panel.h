#pragma once
// The live filter panel of the main window: a text filter and a keyword list (any/all), driving
// the core's filter model on a timer and telling the main window when its lists must refill.

#include "finding/live_filter.h"
#include "views/ui/item_list_view.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

class COrgLiveFilterPanel : public QWidget {
    Q_OBJECT
public:
    // model null: the panel keeps a filter of its own. A keywords-only model (the search tool's)
    // shows no text row.
    explicit COrgLiveFilterPanel(QWidget* parent = nullptr, COrgLiveFilter* model = nullptr);

    // The predicate the lists apply; empty while the filter lets everything through.
    COrgItemFilter Filter(const QString& folderPath, int itemType);
    // Sets the scope and rebuilds the keyword list for it.
    void Rebuild(const QString& folderPath, int itemType);
    COrgLiveFilter& Model() { return *m_filter; }

    // Shows the model's keyword list as it stands, for an owner that changed the model itself.
    void ShowKeywords();
    // One tick of the panel's timer (public so tests drive it).
    void OnTick();

signals:
    void FilterChanged();

private:
    bool MoveScope(const QString& folderPath, int itemType);

    COrgLiveFilter m_own;
    COrgLiveFilter* m_filter;
    QCheckBox* m_textOn = nullptr;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_keywordsOn = nullptr;
    QListWidget* m_keywords = nullptr;
    QRadioButton* m_any = nullptr;
    QRadioButton* m_all = nullptr;
    QPushButton* m_more = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_timer = nullptr;
    bool m_filling = false;
};
