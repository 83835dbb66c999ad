#include "base/text_file.h"

#include "platform/code_page.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace {
constexpr QChar kByteOrderMark(0xFEFF);

// Stateless, so that bytes cut off at the end (the odd byte of UTF-16, the start of a UTF-8
// sequence) read as U+FFFD like any other bad bytes: a decoder that keeps state would hold them
// back for input that never comes, and the text would quietly lose its last character.
QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes, bool* error = nullptr) {
    // A mark at the start comes out as text, to be dropped with any others after it, rather than
    // leaving it to the decoder's own habit of skipping exactly one.
    QStringDecoder decoder(encoding,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (error)
        *error = decoder.hasError();
    return text;
}

SOrgTextFile AfterMark(EOrgTextEncoding found, QStringConverter::Encoding encoding, QByteArrayView bytes) {
    SOrgTextFile file;
    file.encoding = found;
    file.text = Decode(encoding, bytes);
    qsizetype marks = 0;
    while (marks < file.text.size() && file.text[marks] == kByteOrderMark)
        ++marks;
    file.text.remove(0, marks);
    return file;
}
} // namespace

SOrgTextFile OrgDecodeTextFile(const QByteArray& bytes) {
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE"))
        return AfterMark(EOrgTextEncoding::Utf16LE, QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return AfterMark(EOrgTextEncoding::Utf16BE, QStringConverter::Utf16BE, view.sliced(2));
    if (view.startsWith("\xEF\xBB\xBF"))
        return AfterMark(EOrgTextEncoding::Utf8Bom, QStringConverter::Utf8, view.sliced(3));

    SOrgTextFile file;
    bool notUtf8 = false;
    file.text = Decode(QStringConverter::Utf8, view, &notUtf8);
    if (notUtf8) {
        file.encoding = EOrgTextEncoding::Windows1252;
        file.text = OrgWin1252ToUnicode(bytes);
    }
    return file;
}
