/*
 * Reads and writes export templates as initialisation files and escapes their texts. Load and
 * LoadFromBytes read every key of Keys from the template section, unescape each value, and replace
 * the texts only when the file loaded. Save first reads any existing file so that its other
 * content stays. It then escapes each text, turns remaining control characters into spaces, and
 * writes the file. Field maps a key to a member by its position in Keys, so the two lists must
 * keep the same order.
 */
#include "exchange/template_file.h"

#include "base/ini_file.h"
#include "base/paths.h"
#include "platform/desktop.h"

#include <QFileInfo>
#include <array>
#include <utility>

namespace {
// Escaping pairs in escaping order; unescaping runs them from the second on, then the first.
const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 10> kEntities = {{
    {QLatin1StringView("&"), QLatin1StringView("&amp;")},
    {QLatin1StringView("\r"), QLatin1StringView("&#13;")},
    {QLatin1StringView("\n"), QLatin1StringView("&#10;")},
    {QLatin1StringView("\""), QLatin1StringView("&quot;")},
    {QLatin1StringView("'"), QLatin1StringView("&#39;")},
    {QLatin1StringView("<"), QLatin1StringView("&lt;")},
    {QLatin1StringView(">"), QLatin1StringView("&gt;")},
    {QLatin1StringView("="), QLatin1StringView("&#61;")},
    {QLatin1StringView("["), QLatin1StringView("&#91;")},
    {QLatin1StringView("]"), QLatin1StringView("&#93;")},
}};
} // namespace

QString OrgTemplateEscape(const QString& text) {
    QString result = text;
    // Because "&" is replaced first, the "&lt;" made later for "<" stays "&lt;" and is not turned
    // into "&amp;lt;".
    for (const auto& [plain, entity] : kEntities)
        result.replace(plain, entity);
    return result;
}

QString OrgTemplateUnescape(const QString& text) {
    QString result = text;
    // An escaped literal "&#10;" is stored as "&amp;#10;", which holds no "&#10;", so this loop
    // leaves it alone. The final "&amp;" pass then restores the literal text and does not produce
    // a line break.
    for (size_t i = 1; i < kEntities.size(); ++i)
        result.replace(kEntities[i].second, kEntities[i].first);
    result.replace(kEntities[0].second, kEntities[0].first);
    return result;
}

const QStringList& COrgExportTemplate::Keys() {
    static const QStringList keys = {
        QStringLiteral("sAuthorAndComment"), QStringLiteral("sStart"),   QStringLiteral("sItemStart"),
        QStringLiteral("sItemVariables"),    QStringLiteral("sItemEnd"), QStringLiteral("sEnd"),
    };
    return keys;
}

QString* COrgExportTemplate::Field(const QString& key) {
    // Same order as Keys(), which is what the index lookup below relies on.
    QString* fields[] = {&authorAndComment, &start, &itemStart, &itemVariables, &itemEnd, &end};
    // Keys are compared without regard to case, so "sitemstart" finds itemStart.
    for (int i = 0; i < Keys().size(); ++i)
        if (Keys()[i].compare(key, Qt::CaseInsensitive) == 0)
            return fields[i];
    return nullptr;
}

QString COrgExportTemplate::Get(const QString& key) const {
    // Field is non-const only to hand out a writable pointer; Get only reads through it.
    const QString* field = const_cast<COrgExportTemplate*>(this)->Field(key);
    return field ? *field : QString();
}

void COrgExportTemplate::Set(const QString& key, const QString& value) {
    if (QString* field = Field(key))
        *field = value;
}

QString OrgTemplateFilePath(const QString& path) {
    // Only an existing folder gets the file name added; a path that does not exist is taken as the
    // file itself.
    if (QFileInfo(path).isDir())
        return OrgPathJoin(path, kOrgTemplateFileName);
    return path;
}

namespace {
bool ReadTexts(const COrgIniFile& ini, COrgExportTemplate& tmpl) {
    // A fresh template is filled, so a key missing from the file reads as empty instead of keeping
    // the value held before.
    COrgExportTemplate loaded;
    for (const QString& key : COrgExportTemplate::Keys())
        loaded.Set(key, OrgTemplateUnescape(ini.GetValue(kOrgTemplateSection, key)));
    tmpl = loaded;
    return true;
}
} // namespace

bool COrgExportTemplate::Load(const QString& path) {
    const QString file = OrgTemplateFilePath(path);
    if (file.isEmpty())
        return false;
    COrgIniFile ini;
    // ReadTexts runs only after a successful load, so a failed load leaves the texts untouched.
    return ini.Load(file) == COrgIniFile::ELoadResult::Loaded && ReadTexts(ini, *this);
}

bool COrgExportTemplate::LoadFromBytes(const QByteArray& bytes) {
    COrgIniFile ini;
    return ini.LoadFromBytes(bytes) == COrgIniFile::ELoadResult::Loaded && ReadTexts(ini, *this);
}

bool COrgExportTemplate::Save(const QString& path) const {
    const QString file = OrgTemplateFilePath(path);
    if (file.isEmpty())
        return false;
    COrgIniFile ini;
    // What else the file holds stays; a file that is there but cannot be read must not be
    // replaced by one that lost it.
    if (ini.Load(file) == COrgIniFile::ELoadResult::ReadError)
        return false;
    for (const QString& key : Keys()) {
        QString value = OrgTemplateEscape(Get(key));
        // Control characters would make the file unreadable as text, and the template with it.
        for (QChar& c : value)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
                c = QLatin1Char(' ');
        // A failing key stops before the file is written, so nothing is saved in part.
        if (!ini.SetValue(kOrgTemplateSection, key, value))
            return false;
    }
    return ini.Save(file);
}

std::optional<QString> OrgChooseTemplateFile(bool forSave, const QString& startFolder) {
    if (!forSave)
        return OrgDesktop().ChooseOpenFile(kOrgTemplateChooserTitle, kOrgTemplateChooserFilter, startFolder);
    const QString proposal =
        startFolder.isEmpty() ? kOrgTemplateFileName : OrgPathJoin(startFolder, kOrgTemplateFileName);
    std::optional<QString> chosen =
        OrgDesktop().ChooseSaveFile(kOrgTemplateChooserTitle, kOrgTemplateChooserFilter, proposal);
    // The extension check ignores case, so "T.ORG_EXPORT_TEMPLATE" is kept and "mine" becomes
    // "mine.org_export_template". A cancelled or empty choice is returned unchanged.
    if (chosen && !chosen->isEmpty() && !chosen->endsWith(kOrgTemplateExtension, Qt::CaseInsensitive))
        *chosen += kOrgTemplateExtension;
    return chosen;
}
