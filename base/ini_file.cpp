/*
 * Reads an initialisation file into sections of raw lines, indexes its keys, and writes it back
 * line for line. Load checks the path and the size, LoadFromBytes decodes and rejects what is not
 * text, and Parse splits the text into sections; the first section holds the lines before any
 * header. Two lower-case indexes, m_sectionIndex and each section's keys, point to the first
 * section or line of a name, so FindSection, GetValue and HasKey always see the first occurrence.
 * SetValue edits the raw lines and keeps both indexes in step, and ToBytes joins everything with
 * the line end found in the file.
 */
#include "base/ini_file.h"
#include "base/safe_file.h"
#include "base/text_file.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Initialisation files are text: besides tabs, line breaks, form feeds and the old end-of-file
// mark, control characters only turn up in files that are something else.
bool LooksLikeText(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // One character outside this set anywhere fails the whole text; everything from 0x20 up,
        // DEL and non-ASCII included, passes.
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != u'\v' && u != 0x1A)
            return false;
    }
    return true;
}

// SetValue refuses a section name or key containing any of these, since they cannot stand on one
// line of the file.
bool HasLineBreakOrNul(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}
} // namespace

// The line end is reset too, so a file read after a CRLF file writes "\n" unless Parse finds CRLF
// again.
void COrgIniFile::Clear() {
    m_sections.clear();
    m_sectionIndex.clear();
    m_lineEnd = QStringLiteral("\n");
}

COrgIniFile::ELoadResult COrgIniFile::Load(const QString& path) {
    // Cleared first, so every early return leaves the empty contents the ELoadResult values
    // describe.
    Clear();
    const QFileInfo info(path);
    if (!info.exists())
        return ELoadResult::Missing;
    // Only a regular file: a pipe or a device at this path would block or never end.
    if (!info.isFile())
        return ELoadResult::ReadError;
    if (info.size() > kMaxFileSize)
        return ELoadResult::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ELoadResult::ReadError;
    // One byte more than the limit is asked for, so a file that grew after the size check still
    // ends as TooLarge.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return ELoadResult::ReadError;
    if (bytes.size() > kMaxFileSize)
        return ELoadResult::TooLarge;
    return LoadFromBytes(bytes);
}

COrgIniFile::ELoadResult COrgIniFile::LoadFromBytes(const QByteArray& bytes) {
    Clear();
    const QString text = OrgDecodeTextFile(bytes).text;
    if (!LooksLikeText(text))
        return ELoadResult::NotText;
    Parse(text);
    return ELoadResult::Loaded;
}

void COrgIniFile::Parse(const QString& text) {
    // Only the first line decides: a CR before its LF makes every written line CRLF. A break at
    // position 0 has nothing before it and keeps "\n".
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    if (firstBreak > 0 && text[firstBreak - 1] == QLatin1Char('\r'))
        m_lineEnd = QStringLiteral("\r\n");

    // The headerless first section has a null header, so ToBytes writes no header line for it, and
    // it is never indexed by name.
    m_sections.push_back(SSection{});
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        // A line ends at CR, LF or the pair CR LF; a lone CR also breaks, so "a\rb" gives two
        // lines.
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QString raw = text.mid(start, end - start);
        start = end;
        if (start < text.size() && text[start] == QLatin1Char('\r'))
            ++start;
        if (start < text.size() && text[start] == QLatin1Char('\n'))
            ++start;

        const QString trimmed = raw.trimmed();
        // Without a closing "]" the name runs to the end: "[ab" names section "ab". Text after "]"
        // survives only in the raw header.
        if (trimmed.startsWith(QLatin1Char('['))) {
            qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close < 0)
                close = trimmed.size();
            SSection section;
            section.header = raw;
            section.name = trimmed.mid(1, close - 1).trimmed();
            const QString lower = section.name.toLower();
            m_sections.push_back(std::move(section));
            // A repeated header still gets its own section and lines, but the index keeps the
            // first, so the later section's keys are never found.
            if (!m_sectionIndex.contains(lower))
                m_sectionIndex.insert(lower, static_cast<int>(m_sections.size() - 1));
            continue;
        }
        SLine line{raw, QString(), QString()};
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // equals > 0 leaves lines beginning with "=" unkeyed; " Key = v " gives key "Key" and
        // value "v". Comment lines keep an empty key and are only carried along.
        if (equals > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.key = trimmed.left(equals).trimmed();
            line.value = trimmed.mid(equals + 1).trimmed();
        }
        SSection& section = m_sections.back();
        section.lines.push_back(std::move(line));
        if (!section.lines.back().key.isEmpty())
            IndexKey(section, static_cast<int>(section.lines.size() - 1));
    }
}

void COrgIniFile::IndexKey(SSection& section, int line) {
    const QString lower = section.lines[line].key.toLower();
    // Inserting only when absent is what makes the first of two equal keys win.
    if (!section.keys.contains(lower))
        section.keys.insert(lower, line);
}

const COrgIniFile::SSection* COrgIniFile::FindSection(const QString& name) const {
    const auto found = m_sectionIndex.constFind(name.trimmed().toLower());
    // The pointer is into m_sections and is good only until a section is added to the vector.
    return found == m_sectionIndex.constEnd() ? nullptr : &m_sections[*found];
}

COrgIniFile::SSection* COrgIniFile::FindSection(const QString& name) {
    return const_cast<SSection*>(std::as_const(*this).FindSection(name));
}

// Every line, the last included, gets the line end, so a file without a final break gains one when
// written.
QByteArray COrgIniFile::ToBytes() const {
    QString text;
    for (const SSection& section : m_sections) {
        if (!section.header.isNull())
            text += section.header + m_lineEnd;
        for (const SLine& line : section.lines)
            text += line.raw + m_lineEnd;
    }
    return text.toUtf8();
}

bool COrgIniFile::Save(const QString& path) const {
    if (path.isEmpty())
        return false;
    return OrgWriteFileSafely(path, ToBytes());
}

QStringList COrgIniFile::GetSectionNames() const {
    QStringList names;
    for (const SSection& section : m_sections) {
        if (section.header.isNull())
            continue;
        // A repeated header adds nothing: lookups go to the first section of a name.
        if (FindSection(section.name) == &section)
            names << section.name;
    }
    return names;
}

QStringList COrgIniFile::GetKeyNames(const QString& sectionName) const {
    QStringList names;
    const SSection* section = FindSection(sectionName);
    if (!section)
        return names;
    for (int i = 0; i < static_cast<int>(section->lines.size()); ++i) {
        const QString& key = section->lines[i].key;
        // Only the line the index points to is listed, so a repeated key appears once, spelled as
        // at its first occurrence.
        if (!key.isEmpty() && section->keys.value(key.toLower(), -1) == i)
            names << key;
    }
    return names;
}

bool COrgIniFile::HasKey(const QString& sectionName, const QString& key) const {
    const SSection* section = FindSection(sectionName);
    return section && section->keys.contains(key.trimmed().toLower());
}

QString COrgIniFile::GetValue(const QString& sectionName, const QString& key, const QString& fallback) const {
    const SSection* section = FindSection(sectionName);
    if (!section)
        return fallback;
    const auto found = section->keys.constFind(key.trimmed().toLower());
    return found == section->keys.constEnd() ? fallback : section->lines[*found].value;
}

bool COrgIniFile::SetValue(const QString& sectionName, const QString& key, const QString& value) {
    const QString name = sectionName.trimmed();
    const QString cleanKey = key.trimmed();
    // Checked after trimming, so " x " and "x" are one section.
    if (name.isEmpty() || name.contains(QLatin1Char(']')) || HasLineBreakOrNul(name))
        return false;
    if (cleanKey.isEmpty() || cleanKey.contains(QLatin1Char('=')) || HasLineBreakOrNul(cleanKey) ||
        cleanKey.startsWith(QLatin1Char('[')) || cleanKey.startsWith(QLatin1Char(';')))
        return false;
    QString cleanValue = value;
    for (QChar& c : cleanValue)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');

    SSection* section = FindSection(name);
    if (!section) {
        // Only a file emptied by Clear has no sections; the headerless first section is restored
        // before a header is added.
        if (m_sections.empty())
            m_sections.push_back(SSection{});
        // A blank line before the new header, unless the file is empty or already ends blank.
        SSection& last = m_sections.back();
        const bool fileEmpty = m_sections.size() == 1 && last.lines.empty();
        const bool endsBlank = !last.lines.empty() && last.lines.back().raw.trimmed().isEmpty();
        if (!fileEmpty && !endsBlank)
            last.lines.push_back(SLine{});
        SSection fresh;
        fresh.header = QLatin1Char('[') + name + QLatin1Char(']');
        fresh.name = name;
        m_sections.push_back(std::move(fresh));
        // FindSection found no section of this name, so the new one becomes the index entry.
        m_sectionIndex.insert(name.toLower(), static_cast<int>(m_sections.size() - 1));
        section = &m_sections.back();
    }

    const auto found = section->keys.constFind(cleanKey.toLower());
    if (found != section->keys.constEnd()) {
        SLine& line = section->lines[*found];
        // The key keeps its spelling from the file, but spacing around "=" is rewritten; the raw
        // line holds the value untrimmed while the stored value is trimmed.
        line.raw = line.key + QLatin1Char('=') + cleanValue;
        line.value = cleanValue.trimmed();
        return true;
    }
    // After the section's last non-blank line, so blank lines before the next header stay there.
    int at = static_cast<int>(section->lines.size());
    while (at > 0 && section->lines[at - 1].raw.trimmed().isEmpty())
        --at;
    section->lines.insert(section->lines.begin() + at,
                          SLine{cleanKey + QLatin1Char('=') + cleanValue, cleanKey, cleanValue.trimmed()});
    // Only blank lines follow at, and they carry no key, so no index already in keys shifts.
    // Example: lines "k=1", "", "" give at = 1, between "k=1" and the blanks.
    IndexKey(*section, at);
    return true;
}
