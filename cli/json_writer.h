#pragma once
// A streaming JSON writer: values go out as they are produced, so a dump of a large database never
// holds the whole text in memory, and object members keep the order they are written in.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <vector>

class COrgJsonWriter {
public:
    // Writes to out (not owned), indented by two spaces per level.
    explicit COrgJsonWriter(std::FILE* out);
    ~COrgJsonWriter();
    COrgJsonWriter(const COrgJsonWriter&) = delete;
    COrgJsonWriter& operator=(const COrgJsonWriter&) = delete;

    void BeginObject();
    void EndObject();
    // An inline array keeps its elements on one line (short lists of numbers and names); it
    // should hold only plain values.
    void BeginArray(bool inlined = false);
    void EndArray();
    // The name of the next member; only inside an object.
    void Key(const char* name);

    void String(const QString& value);
    void Int(qint64 value);
    void UInt(quint64 value);
    // Non-finite values have no JSON number: they are written as the strings "nan", "inf", "-inf".
    void Double(double value);
    void Bool(bool value);
    void Null();
    // Bytes as one string of lower-case hexadecimal pairs.
    void Hex(const char* data, qsizetype size);

    // Writes what is buffered; false when the output failed at any point.
    bool Flush();

private:
    void BeforeValue();
    void Newline();
    void Raw(const char* text, qsizetype size);
    void Raw(char c);

    struct CLevel {
        bool isObject;
        bool inlined = false;
        bool empty = true;
    };
    std::FILE* m_out;
    QByteArray m_buffer;
    std::vector<CLevel> m_levels;
    bool m_afterKey = false;
    bool m_failed = false;
};

// A JSON string literal of a UTF-16 text (quotes included): control characters and unpaired
// surrogates are escaped, so any text the file may hold comes out as valid JSON.
QByteArray OrgJsonQuote(const QString& text);
