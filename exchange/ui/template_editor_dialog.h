#pragma once
// "Exporting: template editor": the six texts of an export template, opened from and saved to
// its template file (or another one the user chooses).

#include <QDialog>
#include <QHash>
#include <QString>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

class COrgTemplateEditorDialog : public QDialog {
    Q_OBJECT
public:
    // Edits the template in templateFile (a template folder names its file).
    explicit COrgTemplateEditorDialog(const QString& templateFile, QWidget* parent = nullptr);

    const QString& FilePath() const { return m_file; }
    // The edit of a text, by its key in the file (sStart, sItemStart...); null for another key.
    QPlainTextEdit* TextEdit(const QString& key) const;

    // "Open...": another template file into the editor.
    void OpenOther();
    // "Save as...": the texts into another file, which the editor then goes on with.
    void SaveAs();

public slots:
    // Saves into the template file and closes; stays open when it cannot be written.
    void accept() override;

private:
    bool Load(const QString& file);
    bool Save(const QString& file);
    void ShowFile();

    QString m_file;
    QLineEdit* m_fileEdit = nullptr;
    std::vector<std::pair<QString, QPlainTextEdit*>> m_edits;
    QHash<QString, bool> m_bareLineFeeds;
};

// Runs the editor modally; true when the template was saved.
bool OrgShowTemplateEditor(QWidget* parent, const QString& templateFile);
