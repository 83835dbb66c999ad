#pragma once
// The template store: a folder "export_templates" with one subfolder per template, named by the
// template's title and holding its template file and whatever files its HTML refers to.

#include <QString>
#include <QStringList>
#include <optional>

inline const QString kOrgTemplateStoreFolderName = QStringLiteral("export_templates");

// Messages and prompt of the export tool's template commands.
inline const QString kOrgNewTemplatePrompt = QStringLiteral("Enter the title of new template");
inline const QString kOrgNewTemplateCaption = QStringLiteral("New template");
inline const QString kOrgNewTemplateProposal = QStringLiteral("My new template");
inline const QString kOrgTemplateExistsMessage = QStringLiteral("Template with this name already exists");
inline const QString kOrgTemplateFolderFailedMessage =
    QStringLiteral("Failed creating a folder, please double check your template's title");
inline const QString kOrgSelectTemplateFirstMessage = QStringLiteral("Select a template first.");

class COrgTemplateStore {
public:
    // A store in the given folder (created when a template is added).
    explicit COrgTemplateStore(const QString& folder);
    // The installation's store: "export_templates" in the shipped data folder; when that cannot be
    // written (an installation in a system folder), the one in the options folder.
    static COrgTemplateStore Default();

    const QString& Folder() const { return m_folder; }

    // The titles of the templates: every subfolder, sorted without regard to letter case.
    QStringList Titles() const;
    // The folder of a template (whether or not it exists); empty for a title that cannot name one.
    QString TemplateFolder(const QString& title) const;
    // True when a subfolder of that title exists, letter case ignored.
    bool Contains(const QString& title) const;

    // The new-template command: asks for a title, refuses a taken one or one that cannot be a
    // folder (with the messages above), makes the subfolder with an empty template file in it and
    // returns the title; none when cancelled or refused.
    std::optional<QString> CreateNew() const;
    // The same without the prompt.
    std::optional<QString> Create(const QString& title) const;

    // "Edit selected template": the template file to open in the editor, or "Select a template
    // first." and none when no template is selected.
    std::optional<QString> TemplateFileForEditing(const QString& selectedTitle) const;

    // "Browse the templates folder": makes the folder when missing and opens it on the desktop.
    bool Browse() const;

private:
    QString m_folder;
};

// A title can name a subfolder: not empty or blank, not "." or "..", no path separator, no
// character that a file name cannot hold on the systems databases travel between.
bool OrgIsValidTemplateTitle(const QString& title);
