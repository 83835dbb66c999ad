#pragma once
// What the four item editors share, without their windows: the working copy of the item, whether
// it is new and where it was asked for, why it cannot be changed, the caption suffixes, the image,
// the "Item..." commands, the keyword timer and the save rules. The editor windows copy their
// fields in and out and pass OK here.

#include "platform/desktop.h"
#include "store/item.h"

#include <QString>
#include <QStringList>

class COrgDocument;

inline const QString kOrgEditNoTitle = QStringLiteral("You must specify the title of item.");
inline const QString kOrgEditNoFolder =
    QStringLiteral("You have to specify a folder, you can select the '' folder, which means: the root");
inline const QString kOrgEditLostItem =
    QStringLiteral("error #987ahw - item not found, and it should be updated... I added a new one");
inline const QString kOrgEditSubscribedReason = QStringLiteral("\"Subscribed\" item, readonly");
inline const QString kOrgEditReadOnlyDocReason = QStringLiteral("The document is readonly.");
inline const QString kOrgEditNewSuffix = QStringLiteral(" [New]");
inline const QString kOrgEditReadOnlySuffix = QStringLiteral(" [Readonly]");

// Tooltips of the common fields.
inline const QString kOrgEditKeywordsTip =
    QStringLiteral("comma-separated keywords describing this item. Hit 'down' arrow to auto-complete");
inline const QString kOrgEditFoldersTip =
    QStringLiteral("if you want, select one or more categories these item belongs to.");
inline const QString kOrgEditItemMenuTip = QStringLiteral("Item commands.");
inline const QString kOrgEditItemMenuNewTip = QStringLiteral(" Available only when editing an existing item");

// The image box.
inline const QString kOrgImageVar = QStringLiteral("org_image_file");
inline const QString kOrgImageChooserTitle = QStringLiteral("Select a file");
inline const QString kOrgImageFilter =
    QStringLiteral("Image files|*.jpg;*.jpeg;*.bmp;*.tif;*.gif;*.png|All Files|*.*||");
inline const QString kOrgImageClearQuestion = QStringLiteral("Are you sure you want to clear the image?");

// The timer of the editors: 200 ms, the similar items refreshed on every fifth tick.
constexpr int kOrgEditTimerMs = 200;
constexpr int kOrgEditSimilarEveryTicks = 5;

// The keywords as typed: split at commas, each trimmed, empty ones dropped.
QStringList OrgParseKeywords(const QString& text);

class COrgItemEditCore {
public:
    // item is copied; newItem marks an item being created, filed in preselectedFolder (the root
    // when empty). doc null: the current database.
    COrgItemEditCore(const COrgItem& item, bool newItem, const QString& preselectedFolder = QString(),
                     COrgDocument* doc = nullptr);

    COrgItem& Item() { return m_item; }
    const COrgItem& Item() const { return m_item; }
    COrgDocument* Doc() const;
    bool IsNew() const { return m_new; }

    // The folders the list marks when it opens: the preselected one for a new item, else the item's.
    QStringList InitialFolders() const;
    // The keywords as the edit shows them, joined with ",".
    QString KeywordsText() const;
    // The window's caption with " [New]" and " [Readonly]" as they apply.
    QString Caption(const QString& base) const;
    // Why nothing can be saved (the OK button's tooltip); empty when the item can be changed.
    QString ReadOnlyReason() const;
    bool IsReadOnly() const { return !ReadOnlyReason().isEmpty(); }
    // The "Item..." button's tooltip.
    QString ItemMenuTip() const;

    // The timer: counts a tick and says whether the similar items are due for a refresh (every
    // fifth tick, and only when the keywords changed since the last refresh).
    bool Tick();
    void KeywordsEdited() { m_keywordsChanged = true; }
    int Ticks() const { return m_ticks; }

    // The image: the stored path resolved (a relative one against the database's folder), empty
    // when none. The window checks that a file can be read before it sets it.
    QString ImagePath() const;
    void SetImageFile(const QString& path);
    // Asks first; true when the image was cleared.
    bool ClearImage();

    // The "Item..." menu: "Copy", "Remove", "Locate item" on the edited item, as the main
    // window's commands of those names do. Existing items only; true when the command ran.
    enum EItemCommand { ItemCopy = 0, ItemRemove = 1, ItemLocate = 2 };
    static QList<SOrgMenuChoice> ItemMenu();
    bool RunItemCommand(int command);
    // Whether the edited item is still in the database (a "Remove" may have deleted it).
    bool ItemStillStored() const;

    // OK, after the editor stored its own fields into Item(): checks the title and the folders,
    // stores them and the keywords, and writes the item into the database. False (with the
    // message shown) keeps the editor open.
    bool Save(const QString& title, const QStringList& folders, const QString& keywordsText);
    // The GUID of the saved item.
    QString SavedGuid() const { return m_item.GetGuid(); }

private:
    COrgItem m_item;
    COrgDocument* m_doc;
    bool m_new;
    QString m_preselected;
    bool m_keywordsChanged = false;
    int m_ticks = 0;
};
