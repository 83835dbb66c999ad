/*
 * Backs the contact import dialog for delimited files, with no window of its own. Text comes in
 * through LoadFile or SetText and is checked against the line limit. The delimiter and header are
 * guessed, and Parse splits the text into record spans. A grid is then derived whose width depends
 * on the header flag. The user's column-to-variable assignments live in m_assigned, indexed by
 * grid column. Import turns each data record into a contact under the document lock, then
 * publishes one tree change.
 */
#include "exchange/csv_import.h"

#include "exchange/csv_export.h"
#include "platform/desktop.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/undo_log.h"
#include "views/columns.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>

namespace {
const QString kTitleVariable = QStringLiteral("org_title");

// Matches case-insensitively, so a column assigned "ORG_TITLE" also feeds the title rather than a
// stored variable.
bool IsTitle(const QString& variable) {
    return variable.compare(kTitleVariable, Qt::CaseInsensitive) == 0;
}

int Width(const QStringList& record) {
    return static_cast<int>(record.size());
}

// Caps a record's field count at kOrgCsvMaxColumns so that no grid is wider than that.
int Clip(qsizetype fields) {
    return static_cast<int>(std::min<qsizetype>(fields, kOrgCsvMaxColumns));
}
} // namespace

QString OrgCsvImportQuestion(const QString& folderPath) {
    return QStringLiteral("Importing to folder:") + folderPath +
           QStringLiteral("\r\nAre you sure you want to continue?");
}

// Any visible column whose variable is empty or starts with "org_" (any case) is skipped, so the
// only "org_" choice offered is the Title entry placed first.
std::vector<SOrgCsvColumnChoice> OrgCsvColumnChoices(const QString& folderPath, COrgDocument* doc) {
    std::vector<SOrgCsvColumnChoice> choices = {{QStringLiteral("Title"), kTitleVariable}};
    for (const COrgColumnDef& column : OrgColumnsGetVisible(folderPath, OrgItemContact, doc)) {
        if (column.variable.isEmpty() ||
            column.variable.startsWith(QLatin1String("org_"), Qt::CaseInsensitive))
            continue;
        choices.push_back({column.Caption(), column.variable});
    }
    return choices;
}

// Example: "Ann", "", "Lee" builds "Ann Lee " and the trailing blank is chopped, giving "Ann Lee".
// If all three are empty, the company is returned, which may itself be empty.
QString OrgCsvContactDisplayName(const QString& first, const QString& middle, const QString& last,
                                 const QString& company) {
    QString name;
    for (const QString* part : {&first, &middle, &last})
        if (!part->isEmpty())
            name += *part + QLatin1Char(' ');
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name.isEmpty() ? company : name;
}

bool COrgCsvImport::LoadFile(const QString& path, const SOrgTextEncoding& encoding) {
    const QFileInfo info(path);
    // Only a regular file: a pipe or a device would block or never end.
    if (!info.isFile() || info.size() > kOrgCsvMaxFileSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reads one byte past the limit, so a file that grew after the size check is caught by the
    // size test below.
    const QByteArray bytes = file.read(kOrgCsvMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kOrgCsvMaxFileSize)
        return false;
    SOrgTextEncoding used;
    const QString text = OrgCsvDecodeBytes(bytes, encoding, &used);
    // SetText resets m_bytes and both encodings, so they are stored only after it succeeds; in the
    // reverse order the loaded bytes would be wiped.
    if (!SetText(text))
        return false;
    m_bytes = bytes;
    m_encoding = encoding;
    m_usedEncoding = used;
    return true;
}

// Keeps the delimiter, header flag and assignments; only the text and the record spans are
// rebuilt.
bool COrgCsvImport::SetEncoding(const SOrgTextEncoding& encoding) {
    if (m_bytes.isNull())
        return false;
    SOrgTextEncoding used;
    QString text = OrgCsvDecodeBytes(m_bytes, encoding, &used);
    if (OrgCsvCountLines(text) > kOrgCsvMaxLines)
        return false;
    m_text = std::move(text);
    m_encoding = encoding;
    m_usedEncoding = used;
    Parse();
    return true;
}

bool COrgCsvImport::SetText(const QString& text) {
    if (OrgCsvCountLines(text) > kOrgCsvMaxLines)
        return false;
    m_text = text;
    // Given text has no bytes behind it, so a later SetEncoding returns false.
    m_bytes.clear();
    m_encoding = {};
    m_usedEncoding = {SOrgTextEncoding::Utf8, 0};
    const SOrgCsvDelimiterGuess guess = OrgCsvGuessDelimiter(m_text);
    m_delimiter = guess.delimiter;
    if (!guess.decided)
        OrgDesktop().MessageBox(kOrgCsvDelimiterTie);
    m_header = OrgCsvLooksLikeHeader(m_text, m_delimiter);
    // Cleared here; Parse then refills the list with empty entries, one per grid column, through
    // UpdateColumns.
    m_assigned.clear();
    Parse();
    return true;
}

bool COrgCsvImport::SetDelimiterText(const QString& text) {
    if (text.size() != 1) {
        OrgDesktop().MessageBox(kOrgCsvBadDelimiter);
        return false;
    }
    // Unlike SetText, this leaves the header flag and the column assignments as they are.
    m_delimiter = text[0];
    Parse();
    return true;
}

void COrgCsvImport::SetHeader(bool header) {
    // Only the column count changes: both widths were measured by Parse, so no reparse is needed.
    m_header = header;
    UpdateColumns();
}

void COrgCsvImport::Parse() {
    m_records = OrgCsvScanRecords(m_text, m_delimiter);
    // The spans have changed, so the single cached record could point at stale fields.
    m_cachedRecord = SIZE_MAX;
    m_cachedFields.clear();
    // The first record is measured apart from the rest because only the header flag decides
    // whether it counts toward the grid width.
    m_firstWidth = m_records.empty() ? 0 : RecordWidth(0);
    m_restWidth = 0;
    for (size_t i = 1; i < m_records.size(); ++i)
        m_restWidth = std::max(m_restWidth, RecordWidth(i));
    UpdateColumns();
}

int COrgCsvImport::RecordWidth(size_t record) const {
    return Clip(m_records[record].fields);
}

// Only one record is cached, so the returned reference changes its contents once another record is
// asked for.
const QStringList& COrgCsvImport::RecordFields(size_t record) const {
    if (m_cachedRecord != record) {
        m_cachedFields = OrgCsvRecordFields(m_text, m_records[record], m_delimiter);
        m_cachedRecord = record;
    }
    return m_cachedFields;
}

void COrgCsvImport::UpdateColumns() {
    // Example: a first record of 5 fields and later ones of at most 3 give 3 columns with a header
    // and 5 without.
    m_columns = m_header ? m_restWidth : std::max(m_firstWidth, m_restWidth);
    // Assignments stay with their column positions while the grid changes shape.
    while (m_assigned.size() < m_columns)
        m_assigned.append(QString());
}

QStringList COrgCsvImport::HeaderRecord() const {
    return m_records.empty() ? QStringList() : RecordFields(0);
}

int COrgCsvImport::RowCount() const {
    const int records = static_cast<int>(m_records.size());
    // Example: 10 records with a header give 9 rows; grid row 0 is record 1.
    return m_header && records > 0 ? records - 1 : records;
}

const QStringList& COrgCsvImport::Record(int row) const {
    static const QStringList none;
    if (row < 0 || row >= RowCount())
        return none;
    return RecordFields(static_cast<size_t>(row + (m_header ? 1 : 0)));
}

bool COrgCsvImport::IsCellMissing(int row, int column) const {
    if (row < 0 || row >= RowCount())
        return true;
    // Compares against the record's clipped width. In a 4-column grid, a 2-field record is missing
    // columns 2 and 3.
    return column < 0 || column >= RecordWidth(static_cast<size_t>(row + (m_header ? 1 : 0)));
}

QString COrgCsvImport::Cell(int row, int column) const {
    if (IsCellMissing(row, column))
        return kOrgCsvMissingCell;
    // IsCellMissing has already bounded row and column, so the index is within the record's
    // fields.
    return Record(row)[column];
}

QString COrgCsvImport::ColumnCaption(int column) const {
    const QString variable = AssignedVariable(column);
    return variable.isEmpty() ? kOrgCsvUnassignedCaption : variable;
}

QString COrgCsvImport::AssignedVariable(int column) const {
    if (column < 0 || column >= m_columns)
        return QString();
    // value() yields an empty string rather than failing if the list is ever shorter than the
    // grid.
    return m_assigned.value(column);
}

void COrgCsvImport::AssignVariable(int column, const QString& variable) {
    if (column < 0 || column >= m_columns)
        return;
    m_assigned[column] = variable;
}

int COrgCsvImport::Import(const QString& folderPath, COrgDocument* doc) {
    doc = OrgDocOrCurrent(doc);
    // An empty folder path means the root, normalised the same way as in OrgCsvImportOpen.
    const QString folder = OrgNormalizeFolderPath(folderPath.isEmpty() ? kOrgRootPath : folderPath);
    int count = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        // Returns 0 without publishing a change or showing the count when the folder cannot be
        // made.
        if (!OrgMakeFolderPathExist(folder, doc))
            return 0;
        // What every new contact shares is set once: each setter reads the clock.
        COrgItem blank;
        blank.SetType(OrgItemContact);
        blank.SetFolders({folder});
        const COrgDateTime now = COrgDateTime::Now();
        const int rows = RowCount();
        for (int row = 0; row < rows; ++row) {
            // Taken as a copy, so it does not depend on the single-entry field cache.
            const QStringList record = Record(row);
            // Each copy of the template gets its own GUID, and all contacts share one creation and
            // modification time.
            COrgItem contact = blank;
            contact.CreateGuid();
            QString title;
            // Bounded by both limits: a short record stops at its last field, and a long one stops
            // at the grid width.
            const int fields = std::min(m_columns, Width(record));
            for (int column = 0; column < fields; ++column) {
                const QString& variable = m_assigned[column];
                if (variable.isEmpty())
                    continue;
                // When several columns are assigned to the title or to one variable, the rightmost
                // non-skipped column wins, since each write overwrites the last.
                if (IsTitle(variable))
                    title = record[column];
                else
                    contact.Vars().SetString(variable, record[column]);
            }
            if (title.isEmpty()) {
                const COrgVarSet& vars = contact.Vars();
                const QStringList& names = OrgContactNameFields();
                // Index 4 is passed as the company argument and indices 0 to 2 as the first,
                // middle and last names.
                title = OrgCsvContactDisplayName(vars.GetString(names[0]), vars.GetString(names[1]),
                                                 vars.GetString(names[2]), vars.GetString(names[4]));
            }
            contact.SetTitle(title);
            contact.SetCreated(now);
            contact.SetModified(now);
            doc->AddItem(std::move(contact));
            ++count;
        }
    }
    // New contacts, and perhaps the folder made for them.
    OrgPublishChange(SOrgChange::Tree(), doc);
    OrgDesktop().MessageBox(QString::number(count) + kOrgCsvImportedSuffix);
    return count;
}

std::unique_ptr<COrgCsvImport> OrgCsvImportOpen(const QString& folderPath) {
    const QString folder = OrgNormalizeFolderPath(folderPath.isEmpty() ? kOrgRootPath : folderPath);
    // The root folder is imported into without asking; any other folder needs OK from the question
    // box.
    if (folder != kOrgRootPath &&
        OrgDesktop().MessageBox(OrgCsvImportQuestion(folder), QString(), EOrgMsgButtons::OkCancel,
                                EOrgMsgIcon::Question) != OrgIdOk)
        return nullptr;
    const std::optional<QString> path =
        OrgDesktop().ChooseOpenFile(kOrgCsvImportChooserTitle, kOrgCsvFileFilter);
    if (!path || path->isEmpty())
        return nullptr;
    auto import = std::make_unique<COrgCsvImport>();
    // Called with the default encoding, which LoadFile documents as Auto, so the decoding starts
    // from a guess.
    if (!import->LoadFile(*path)) {
        OrgDesktop().MessageBox(kOrgCsvCouldNotLoad);
        return nullptr;
    }
    return import;
}
