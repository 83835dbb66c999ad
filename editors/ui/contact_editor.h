#pragma once
// "Editing contact": the contact's title (built from the names unless edited by hand), its
// general fields, and one of its two address groups (personal or business) at a time, whose
// e-mail, messenger, web and phone labels open the value with the desktop.

#include "editors/edit_fields.h"
#include "editors/ui/item_edit_dlg.h"

#include <QMap>

class QCheckBox;
class QRadioButton;

class COrgEditContact : public COrgItemEditDlg {
    Q_OBJECT
public:
    COrgEditContact(const COrgItem& contact, bool newItem, const QString& folder = QString(),
                    QWidget* parent = nullptr, COrgDocument* doc = nullptr);

    QCheckBox* ManualTitleBox() const { return m_manualTitle; }
    QRadioButton* PersonalRadio() const { return m_personal; }
    QRadioButton* BusinessRadio() const { return m_business; }
    // An edit of the general fields ("First name", ...) or of the shown group ("E-mails", ...).
    QLineEdit* Field(const QString& name) const { return m_fields.value(name); }
    // The label of a group field, clicked to open its value.
    QLabel* FieldLabel(const QString& name) const { return m_labels.value(name); }
    EOrgContactGroup ShownGroup() const { return m_group; }
    // Shows a group: the fields shown go into the other group's variables first.
    void ShowGroup(EOrgContactGroup group);
    // A click on a group field's label.
    bool OpenField(const QString& name);

protected:
    void LoadOwn() override;
    bool StoreOwn() override;
    void ApplyReadOnlyOwn(bool readOnly) override;
    void OnOwnTick() override;
    QString TitleForSave() const override;
    QWidget* FirstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString BuiltTitle() const;
    void StoreGroup(EOrgContactGroup group);
    void LoadGroup(EOrgContactGroup group);
    void UpdateTitleMode();

    EOrgContactGroup m_group = EOrgContactGroup::Personal;
    QCheckBox* m_manualTitle = nullptr;
    QRadioButton* m_personal = nullptr;
    QRadioButton* m_business = nullptr;
    QMap<QString, QLineEdit*> m_fields;
    QMap<QString, QLabel*> m_labels;
    QMap<QLabel*, QString> m_linkLabels;
};
