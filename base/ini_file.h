#pragma once
// An initialisation file with the semantics the program grew up with: "[section]" headers and
// "key=value" lines, section names and keys matched without regard to letter case, the first of
// two equal keys winning, and every other line, comment and section kept as it was when the file
// is written back. Reads UTF-16 with its byte-order mark, UTF-8 with or without one, and anything
// else as Windows-1252 (base/text_file.h); writes UTF-8 without a byte-order mark, atomically.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class COrgIniFile {
public:
    enum class ELoadResult {
        Loaded,
        Missing,   // no file: an empty file
        NotText,   // NUL or other control characters: not an initialisation file; read as empty
        TooLarge,  // over kMaxFileSize: read as empty
        ReadError, // exists but cannot be read: read as empty, must not be overwritten
    };
    // No real initialisation file comes near this; a bigger one is not read at all.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    // Replaces the contents with the file's.
    ELoadResult Load(const QString& path);
    // Replaces the contents with a file image (Loaded or NotText).
    ELoadResult LoadFromBytes(const QByteArray& bytes);
    void Clear();

    // The file image: UTF-8, every line ended with the line end the file used ("\n" for new ones).
    QByteArray ToBytes() const;
    // Writes through a temporary file renamed over the target; false when anything failed.
    bool Save(const QString& path) const;

    QStringList GetSectionNames() const;
    // The keys of a section as spelled in the file, in file order, each once.
    QStringList GetKeyNames(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    QString GetValue(const QString& section, const QString& key, const QString& fallback = QString()) const;
    // Replaces the value of an existing key in place, or adds the key at the end of its section,
    // or adds the section at the end of the file. Line breaks and NUL characters in the value
    // become spaces, since they would split the line. False (nothing changed) for a key or section
    // name that cannot stand in the file: empty, with "=" or "]" or a line break, or a key
    // beginning with "[" or ";".
    bool SetValue(const QString& section, const QString& key, const QString& value);

private:
    struct SLine {
        QString raw;
        QString key; // trimmed key of a "key=value" line; empty for any other line
        QString value;
    };
    struct SSection {
        QString header; // the raw "[name]" line; empty for the lines before the first header
        QString name;
        std::vector<SLine> lines;
        QHash<QString, int> keys; // lower-case key -> its first line
    };

    void Parse(const QString& text);
    SSection* FindSection(const QString& name);
    const SSection* FindSection(const QString& name) const;
    static void IndexKey(SSection& section, int line);

    std::vector<SSection> m_sections;
    QHash<QString, int> m_sectionIndex; // lower-case name -> first section of that name
    QString m_lineEnd = QStringLiteral("\n");
};
