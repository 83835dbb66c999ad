#pragma once
// An HTML export template: six texts kept in "template.org_export_template", an initialisation
// file with one "Options" section and one key per text. Values are escaped so that line breaks
// and the characters that structure such a file survive on one line.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

inline const QString kOrgTemplateFileName = QStringLiteral("template.org_export_template");
inline const QString kOrgTemplateSection = QStringLiteral("Options");

// The template file chooser of the editor.
inline const QString kOrgTemplateChooserTitle = QStringLiteral("Select a file");
inline const QString kOrgTemplateChooserFilter =
    QStringLiteral("Templates|*.org_export_template|All Files|*.*||");
inline const QString kOrgTemplateExtension = QStringLiteral(".org_export_template");

// "&" first, so that the entities made afterwards are not escaped again.
QString OrgTemplateEscape(const QString& text);
// The same entities back, "&amp;" last, so that an escaped "&#10;" text stays literal.
QString OrgTemplateUnescape(const QString& text);

class COrgExportTemplate {
public:
    // The keys of the file, in the order of the texts below.
    static const QStringList& Keys();

    // Loads a template folder (the file name is added) or a template file. A missing, unreadable
    // or non-text file fails and leaves the texts as they were; missing keys read as empty.
    bool Load(const QString& path);
    // The same from a file image; false for bytes that are not text.
    bool LoadFromBytes(const QByteArray& bytes);
    // Writes the six texts, escaped, into the "Options" section of the file; other sections and
    // lines of an existing file are kept. Written atomically. False when it could not be written.
    bool Save(const QString& path) const;

    // The text of a key (letter case ignored); empty for an unknown key.
    QString Get(const QString& key) const;
    void Set(const QString& key, const QString& value);

    bool operator==(const COrgExportTemplate&) const = default;

    QString authorAndComment; // sAuthorAndComment: shown in the editor only
    QString start;            // sStart: once before all items
    QString itemStart;        // sItemStart: at the start of every item, placeholders expanded
    QString itemVariables;    // sItemVariables: once per shown variable, "%var_name%" and "%var%"
    QString itemEnd;          // sItemEnd: at the end of every item, placeholders expanded
    QString end;              // sEnd: once after all items

private:
    QString* Field(const QString& key);
};

// The path of the template file for a folder or file path: a folder gets the file name added.
QString OrgTemplateFilePath(const QString& path);

// The editor's file chooser: an open chooser, or a save chooser proposing the default file name
// in startFolder; a chosen save name without the template extension gets it.
std::optional<QString> OrgChooseTemplateFile(bool forSave, const QString& startFolder = QString());
