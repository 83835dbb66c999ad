#pragma once
// Contacts in from a delimited file: the import dialog's state without its window. The file's
// text, the delimiter and header guesses, the records shown in a grid whose columns the user
// assigns to contact variables, and the import of one contact per record.

#include "exchange/csv_format.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class COrgDocument;

// The dialog's texts.
inline const QString kOrgCsvImportCaption = QStringLiteral("Import : CSV -> Contacts");
inline const QString kOrgCsvGridCaption =
    QStringLiteral("Define the meaning of every column you want to import, by clicking this column.");
inline const QString kOrgCsvOptionsGroup = QStringLiteral("Some additional options");
inline const QString kOrgCsvDelimiterLabel = QStringLiteral("Delimeter:");
inline const QString kOrgCsvHeaderCheckText =
    QStringLiteral("First line consist of field names so don't import it");
inline const QString kOrgCsvImportChooserTitle = QStringLiteral("Select a file");
inline const QString kOrgCsvCouldNotLoad = QStringLiteral("Could not load the file");
inline const QString kOrgCsvDelimiterTie =
    QStringLiteral("Could not auto-detect delimeter, you must do that yourself.");
inline const QString kOrgCsvBadDelimiter = QStringLiteral("Bad delimeter entered");
inline const QString kOrgCsvImportedSuffix = QStringLiteral(" records successfully imported");
inline const QString kOrgCsvUnassignedCaption = QStringLiteral("click...");
inline const QString kOrgCsvMissingCell = QStringLiteral("error");
inline constexpr int kOrgCsvGridColumnWidth = 130;

// "Importing to folder:<path>\r\nAre you sure you want to continue?"
QString OrgCsvImportQuestion(const QString& folderPath);

// One entry of a column header's menu.
struct SOrgCsvColumnChoice {
    QString caption;
    QString variable;
    bool operator==(const SOrgCsvColumnChoice&) const = default;
};
// "Title" (org_title), then the columns of the folder's contact list. Columns of values that a
// contact computes rather than stores (folders, created, modified...) are left out: a field put
// there would be stored where nothing ever reads it.
std::vector<SOrgCsvColumnChoice> OrgCsvColumnChoices(const QString& folderPath, COrgDocument* doc = nullptr);

// The display name a contact gets when no title was imported: first, middle and last name each
// followed by a blank, trailing blanks removed; the company when that is empty.
QString OrgCsvContactDisplayName(const QString& first, const QString& middle, const QString& last,
                                 const QString& company);

class COrgCsvImport {
public:
    // Reads a file as text in an encoding (Auto: the guess, see OrgCsvDecodeBytes). False, with
    // nothing changed, when it cannot be read or is larger than any address book
    // (kOrgCsvMaxFileSize bytes, kOrgCsvMaxLines lines).
    bool LoadFile(const QString& path, const SOrgTextEncoding& encoding = {});
    // The encoding the user chose (Auto until then) and the one the text was read with.
    const SOrgTextEncoding& Encoding() const { return m_encoding; }
    const SOrgTextEncoding& UsedEncoding() const { return m_usedEncoding; }
    // The user chose another encoding: the file's bytes are read again, keeping the delimiter,
    // the header box and the column assignments. False, with nothing changed, when there are no
    // bytes to read again (the text was given, not loaded) or the new text has too many lines.
    bool SetEncoding(const SOrgTextEncoding& encoding);
    // Takes the text as the dialog opens: guesses the delimiter (a tie shows the message and
    // keeps ";") and the header, forgets the column assignments and fills the grid. False, with
    // nothing changed, for a text of more lines than any address book has.
    bool SetText(const QString& text);
    const QString& Text() const { return m_text; }

    QChar Delimiter() const { return m_delimiter; }
    // What the delimiter field shows.
    QString DelimiterText() const { return QString(m_delimiter); }
    // The delimiter field changed: exactly one character refills the grid; anything else shows
    // "Bad delimeter entered" and changes nothing.
    bool SetDelimiterText(const QString& text);

    // "First line consist of field names so don't import it".
    bool HasHeader() const { return m_header; }
    void SetHeader(bool header);
    // The first record, whether or not it is imported.
    QStringList HeaderRecord() const;

    // The grid: one column per field of the widest data record (at most kOrgCsvMaxColumns), one
    // row per data record.
    int ColumnCount() const { return m_columns; }
    int RowCount() const;
    // The fields of a grid row's record, read from the text when asked for (the last one is kept).
    const QStringList& Record(int row) const;
    // A field, or "error" where the record is shorter than the grid.
    QString Cell(int row, int column) const;
    bool IsCellMissing(int row, int column) const;
    // The assigned variable, or "click..." while none is.
    QString ColumnCaption(int column) const;
    QString AssignedVariable(int column) const;
    void AssignVariable(int column, const QString& variable);

    // OK: one new contact per data record in the folder (made when missing), the views
    // refreshed, and the count + " records successfully imported" shown. Returns the count.
    int Import(const QString& folderPath, COrgDocument* doc = nullptr);

private:
    void Parse();
    void UpdateColumns();

    int RecordWidth(size_t record) const;
    const QStringList& RecordFields(size_t record) const;

    QString m_text;
    QByteArray m_bytes; // the file as read, for another encoding
    SOrgTextEncoding m_encoding;
    SOrgTextEncoding m_usedEncoding{SOrgTextEncoding::Utf8, 0};
    QChar m_delimiter = QLatin1Char(';');
    bool m_header = false;
    std::vector<SOrgCsvRecordSpan> m_records; // the header record first, when there is one
    int m_columns = 0;
    int m_firstWidth = 0; // fields of the first record
    int m_restWidth = 0;  // fields of the widest record after it
    QStringList m_assigned;
    mutable size_t m_cachedRecord = SIZE_MAX;
    mutable QStringList m_cachedFields;
};

// Opening the dialog: the folder question (not for the root), the file chooser and the reading
// of the file ("Could not load the file"). Null when the dialog is to close.
std::unique_ptr<COrgCsvImport> OrgCsvImportOpen(const QString& folderPath);
