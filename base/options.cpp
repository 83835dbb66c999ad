/*
 * Holds options as a map of texts keyed in lower case and guarded by a mutex, with typed getters
 * and setters that parse or format the text on each call. A table gives the type and default text
 * of the known options, used by the getters that take no fallback. One process-wide store is
 * loaded from the options file, or from a path set by tests, on the first OrgGetOptions(true).
 * Saving re-reads the file and merges the values into its options section, so other sections and
 * lines are kept.
 */
#include "base/options.h"

#include "base/ini_file.h"
#include "base/paths.h"

#include <QFile>
#include <QStringList>
#include <atomic>
#include <limits>

namespace {
// The leading decimal number of a text as the C library's atoi family reads it (blanks, a sign,
// digits), held to [low, high] instead of overflowing; 0 when there are no digits.
qint64 LeadingNumber(const QString& text, qint64 low, qint64 high) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // The magnitude allowed for the sign: -(low + 1) + 1 is the size of low without overflowing,
    // so for int "-" allows 2147483648 and "+" allows 2147483647.
    const quint64 limit = negative ? static_cast<quint64>(-(low + 1)) + 1 : static_cast<quint64>(high);
    quint64 magnitude = 0;
    bool overflow = false;
    for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        const quint64 digit = text[i].unicode() - u'0';
        // Tests magnitude * 10 + digit > limit without overflowing: limit 2147483647, magnitude
        // 214748364 and digit 8 give (2147483639) / 10 = 214748363, so overflow. Later digits are
        // still consumed.
        if (magnitude > (limit - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (overflow)
        return negative ? low : high;
    // Negating in unsigned arithmetic keeps the magnitude of low itself from overflowing a signed
    // negation.
    return negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
}

bool ReadBool(const QString& text) {
    // Only "1", "true" and "yes" in any case are true; "2" and "on" read as false.
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// Moves a file that is not an initialisation file out of the way, never over an older one.
bool MoveAside(const QString& path) {
    // Tries path.bad, then path.bad2 up to path.bad1000; false when all exist or the rename fails,
    // and SaveToFile then writes nothing.
    for (int n = 1; n <= 1000; ++n) {
        const QString target = path + QStringLiteral(".bad") + (n == 1 ? QString() : QString::number(n));
        if (!QFile::exists(target))
            return QFile::rename(path, target);
    }
    return false;
}

// The process-wide store and its load flag; testPath, when not empty, replaces the options file
// path.
struct SProcessOptions {
    COrgOptions store;
    std::mutex loadLock;
    std::atomic<bool> loaded{false};
    std::mutex pathLock;
    QString testPath;
};

SProcessOptions& Process() {
    static SProcessOptions process;
    return process;
}

QString OptionsPath() {
    SProcessOptions& p = Process();
    {
        std::lock_guard guard(p.pathLock);
        if (!p.testPath.isEmpty())
            return p.testPath;
    }
    return OrgGetOptionsFile();
}

// Only OrgNotifyOptionsChanged raises this; none of the setters here do.
std::atomic<int> g_changeCount{0};
} // namespace

const std::vector<SOrgOptionInfo>& OrgOptionTable() {
    // Defaults are read by the same rules as stored values: Boolean through ReadBool, Integer
    // through LeadingNumber. No getter here reads a Rectangle default.
    static const std::vector<SOrgOptionInfo> table = {
        {kOrgOptStartMinimized, EOrgOptionType::Boolean, QStringLiteral("0")},
        {kOrgOptDontShowAdvisor, EOrgOptionType::Boolean, QStringLiteral("0")},
        {kOrgOptCompletedAsPercents, EOrgOptionType::Boolean, QStringLiteral("0")},
        {kOrgOptPriorityAsPercents, EOrgOptionType::Boolean, QStringLiteral("0")},
        {kOrgOptShowRemindersByDefault, EOrgOptionType::Boolean, QStringLiteral("1")},
        {kOrgOptGroupReminders, EOrgOptionType::Boolean, QStringLiteral("0")},
        {kOrgOptShowBkgImagesOnLists, EOrgOptionType::Boolean, QStringLiteral("0")},
        {kOrgOptLongDate, EOrgOptionType::String, QString()},
        {kOrgOptShortDate, EOrgOptionType::String, QString()},
        {kOrgOptUsageCount, EOrgOptionType::Integer, QStringLiteral("0")},
        {kOrgOptLastOpenDocMainFile, EOrgOptionType::String, QString()},
        {kOrgOptMainFrameWinRect, EOrgOptionType::Rectangle, QString()},
        {kOrgOptMainFrameListFrameBottom, EOrgOptionType::Integer, QStringLiteral("-1")},
        {kOrgOptMainFrameListFrameLeft, EOrgOptionType::Integer, QStringLiteral("-1")},
    };
    return table;
}

const SOrgOptionInfo* OrgFindOptionInfo(const QString& key) {
    // Linear and case-insensitive; the first matching entry is returned.
    for (const SOrgOptionInfo& info : OrgOptionTable())
        if (info.key.compare(key, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

COrgOptions::~COrgOptions() {
    // m_path is set only by LoadFromFile, so a store never loaded is not written even when writing
    // on destruction is on.
    if (m_writeOnDestroy && !m_path.isEmpty())
        SaveToFile(m_path);
}

std::optional<QString> COrgOptions::Find(const QString& key) const {
    std::lock_guard guard(m_lock);
    // Keys are lowered on every access, so "UsageCount" and "usagecount" are one option; the value
    // is copied out while the lock is held.
    const auto found = m_values.constFind(key.toLower());
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

bool COrgOptions::Has(const QString& key) const {
    // A key set to the empty text still counts as present.
    return Find(key).has_value();
}

void COrgOptions::Remove(const QString& key) {
    std::lock_guard guard(m_lock);
    m_values.remove(key.toLower());
}

QString COrgOptions::GetString(const QString& key, const QString& fallback) const {
    return Find(key).value_or(fallback);
}

void COrgOptions::SetString(const QString& key, const QString& value) {
    std::lock_guard guard(m_lock);
    m_values.insert(key.toLower(), value);
}

int COrgOptions::GetInt(const QString& key, int fallback) const {
    const std::optional<QString> value = Find(key);
    if (!value || value->isEmpty())
        return fallback;
    // An empty value gives the fallback, but text without digits gives 0: "abc" gives 0, "12px"
    // gives 12, "99999999999" gives 2147483647.
    return static_cast<int>(
        LeadingNumber(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void COrgOptions::SetInt(const QString& key, int value) {
    SetString(key, QString::number(value));
}

qint64 COrgOptions::GetInt64(const QString& key, qint64 fallback) const {
    const std::optional<QString> value = Find(key);
    if (!value || value->isEmpty())
        return fallback;
    return LeadingNumber(*value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

void COrgOptions::SetInt64(const QString& key, qint64 value) {
    SetString(key, QString::number(value));
}

bool COrgOptions::GetBool(const QString& key, bool fallback) const {
    const std::optional<QString> value = Find(key);
    if (!value || value->isEmpty())
        return fallback;
    return ReadBool(*value);
}

void COrgOptions::SetBool(const QString& key, bool value) {
    SetString(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

COrgDateTime COrgOptions::GetDate(const QString& key, const COrgDateTime& fallback) const {
    const std::optional<QString> value = Find(key);
    if (!value || value->trimmed().isEmpty())
        return fallback;
    bool ok = false;
    const double date = value->trimmed().toDouble(&ok);
    return ok ? COrgDateTime(date) : fallback;
}

void COrgOptions::SetDate(const QString& key, const COrgDateTime& value) {
    // A date without a value is stored empty, which reads back as the caller's fallback.
    SetString(key, value.IsValid() ? QString::number(value.GetDouble(), 'g', 17) : QString());
}

std::optional<SOrgRect> COrgOptions::GetRect(const QString& key) const {
    const std::optional<QString> value = Find(key);
    // Each of the four comma-separated parts must be a whole int after trimming: "10, 20,800,600"
    // gives left 10, top 20, right 800, bottom 600.
    if (!value || value->size() < 6)
        return std::nullopt;
    const QStringList parts = value->split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return SOrgRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

void COrgOptions::SetRect(const QString& key, const SOrgRect& rect) {
    SetString(key,
              QStringLiteral("%1,%2,%3,%4").arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom));
}

QString COrgOptions::GetString(const QString& key) const {
    const SOrgOptionInfo* info = OrgFindOptionInfo(key);
    return GetString(key, info ? info->defaultText : QString());
}

int COrgOptions::GetInt(const QString& key) const {
    const SOrgOptionInfo* info = OrgFindOptionInfo(key);
    // An unknown key falls back to 0, and to false in GetBool below.
    const int fallback =
        info ? static_cast<int>(LeadingNumber(info->defaultText, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()))
             : 0;
    return GetInt(key, fallback);
}

bool COrgOptions::GetBool(const QString& key) const {
    const SOrgOptionInfo* info = OrgFindOptionInfo(key);
    return GetBool(key, info && ReadBool(info->defaultText));
}

QMap<QString, QString> COrgOptions::GetMap() const {
    std::lock_guard guard(m_lock);
    return m_values;
}

void COrgOptions::SetMap(const QMap<QString, QString>& map) {
    // Lowered before the lock is taken; keys differing only in case collapse to one, the value
    // later in the map's order winning.
    QMap<QString, QString> lowered;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        lowered.insert(it.key().toLower(), it.value());
    std::lock_guard guard(m_lock);
    m_values = std::move(lowered);
}

void COrgOptions::Clear() {
    std::lock_guard guard(m_lock);
    m_values.clear();
}

bool COrgOptions::LoadFromFile(const QString& path, bool clearFirst) {
    COrgIniFile ini;
    const COrgIniFile::ELoadResult result = ini.Load(path);
    QMap<QString, QString> read;
    // Keys come from GetKeyNames, so a repeated key yields its first value; the file is read
    // before the lock is taken. A NotText, TooLarge or ReadError file contributes nothing.
    for (const QString& key : ini.GetKeyNames(kOrgOptionsSection))
        read.insert(key.toLower(), ini.GetValue(kOrgOptionsSection, key));

    std::lock_guard guard(m_lock);
    if (clearFirst)
        m_values.clear();
    for (auto it = read.constBegin(); it != read.constEnd(); ++it)
        m_values.insert(it.key(), it.value());
    // Set even when the load failed, so the destructor's save still goes to this path.
    m_path = path;
    return result == COrgIniFile::ELoadResult::Loaded || result == COrgIniFile::ELoadResult::Missing;
}

bool COrgOptions::SaveToFile(const QString& path) const {
    if (path.isEmpty())
        return false;
    COrgIniFile ini;
    // Re-read so comments, other sections and keys no longer in the map stay in the file; Remove
    // never deletes a key from it.
    switch (ini.Load(path)) {
    case COrgIniFile::ELoadResult::Loaded:
    case COrgIniFile::ELoadResult::Missing:
        break;
    case COrgIniFile::ELoadResult::NotText:
    case COrgIniFile::ELoadResult::TooLarge:
        // A file that is not text or too large is renamed aside and replaced by a fresh one; a
        // file that cannot be read is left untouched.
        if (!MoveAside(path))
            return false;
        ini.Clear();
        break;
    case COrgIniFile::ELoadResult::ReadError:
        return false;
    }
    // A copy taken under the lock, so the file is written without holding it. A key SetValue
    // refuses is skipped without failing the save.
    const QMap<QString, QString> values = GetMap();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        ini.SetValue(kOrgOptionsSection, it.key(), it.value());
    return ini.Save(path);
}

QString COrgOptions::GetFilePath() const {
    std::lock_guard guard(m_lock);
    return m_path;
}

void COrgOptions::SetWriteOnDestroy(bool on) {
    std::lock_guard guard(m_lock);
    m_writeOnDestroy = on;
}

COrgOptions& OrgGetOptions(bool load) {
    SProcessOptions& p = Process();
    // Double-checked: the atomic flag spares the mutex once loaded, and the second check under
    // loadLock stops two threads loading twice. With load false the store is returned as it is,
    // possibly empty.
    if (load && !p.loaded.load()) {
        std::lock_guard guard(p.loadLock);
        if (!p.loaded.load()) {
            const QString path = OptionsPath();
            if (!path.isEmpty())
                p.store.LoadFromFile(path, false);
            // Set even when the path is empty or the load failed, so loading is tried only once.
            p.loaded.store(true);
        }
    }
    return p.store;
}

bool OrgLoadSaveOptions(bool save) {
    SProcessOptions& p = Process();
    const QString path = OptionsPath();
    if (save)
        return !path.isEmpty() && p.store.SaveToFile(path);
    std::lock_guard guard(p.loadLock);
    // Loading merges (clearFirst false): a key removed from the file keeps its value in memory.
    // Saving above takes no loadLock.
    const bool ok = !path.isEmpty() && p.store.LoadFromFile(path, false);
    p.loaded.store(true);
    return ok;
}

int OrgGetOptionsChangeCount() {
    return g_changeCount.load();
}
void OrgNotifyOptionsChanged() {
    ++g_changeCount;
}

void OrgSetOptionsFileForTests(const QString& path) {
    SProcessOptions& p = Process();
    std::lock_guard guard(p.pathLock);
    p.testPath = path;
}

void OrgResetOptionsForTests() {
    SProcessOptions& p = Process();
    std::lock_guard guard(p.loadLock);
    // Only the values and the flag are reset, so the next OrgGetOptions(true) loads again; the
    // store's path and the test path stay as they were.
    p.store.Clear();
    p.loaded.store(false);
}
