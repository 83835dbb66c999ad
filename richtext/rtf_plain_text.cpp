#include "richtext/rtf_plain_text.h"

#include "platform/code_page.h"
#include "richtext/rtf_code_pages.h"
#include "richtext/rtf_groups.h"
#include "richtext/rtf_keywords.h"
#include "richtext/rtf_tokenizer.h"

#include <QByteArrayView>
#include <cstdint>

namespace {

// Text is written out, FontTable is read only for fonts' code pages, and Skip drops everything. A
// group starts with a copy of its outer group's state, so a Skip destination covers every group
// nested inside it.
enum class Destination : std::uint8_t { Text, FontTable, Skip };

struct GroupState {
    Destination destination = Destination::Text;
    int font = -1; // -1: the document's default font
};

class RtfReader {
public:
    explicit RtfReader(QByteArrayView rtf) : tokens_(rtf) { out_.reserve(rtf.size()); }

    QString Read() {
        for (;;) {
            const COrgRtfTokenizer::SToken token = tokens_.Next();
            switch (token.kind) {
            case COrgRtfTokenizer::EKind::End:
                // A lead byte still waiting for its trail byte is flushed before the text ends.
                Interrupt();
                return Finish();
            case COrgRtfTokenizer::EKind::GroupOpen:
                // A group mark ends any pending double-byte character. Open also cancels the
                // fallback still expected.
                Interrupt();
                groups_.Open();
                break;
            case COrgRtfTokenizer::EKind::GroupClose:
                Interrupt();
                if (groups_.Close())
                    return Finish(); // whatever follows the document is not part of it
                break;
            case COrgRtfTokenizer::EKind::Word:
                Interrupt();
                ControlWord(token);
                break;
            case COrgRtfTokenizer::EKind::Symbol:
                ControlSymbol(token.symbol);
                break;
            case COrgRtfTokenizer::EKind::HexByte:
                // A \'hh escape counts as one fallback character. Zero is dropped, and so is the
                // -1 of an escape cut short.
                if (InText() && !groups_.TakeFallback() && token.byte > 0)
                    Decode(static_cast<unsigned char>(token.byte));
                break;
            case COrgRtfTokenizer::EKind::Binary:
                // The whole of a \bin block's data counts as a single fallback character.
                Interrupt();
                if (InText())
                    groups_.TakeFallback();
                break;
            case COrgRtfTokenizer::EKind::Text:
                if (!InText())
                    break;
                // The fast path copies a printable run as Latin-1 in one step. It is taken only
                // when no fallback is pending and no lead byte is waiting; otherwise the run is
                // read byte by byte.
                if (token.printable && !groups_.InFallback() && !decoder_.Waiting())
                    out_.append(QLatin1String(token.text.data(), token.text.size()));
                else
                    TextRun(token.text);
                break;
            }
        }
    }

private:
    bool InText() const { return !groups_.Overflowing() && groups_.Top().destination == Destination::Text; }

    // With "a\par", the text is "a\r\n" and paragraphEnd_ is 3, equal to its size, so it becomes
    // "a". Any text after the last \par makes the sizes differ, and nothing is cut.
    QString Finish() {
        // The control keeps the last paragraph mark out of its text.
        if (paragraphEnd_ == out_.size())
            out_.chop(2);
        return std::move(out_);
    }

    void TextRun(QByteArrayView run) {
        const char* p = run.data();
        const char* const end = p + run.size();
        while (p < end) {
            if (!groups_.InFallback() && !decoder_.Waiting()) {
                const char* const ascii = p;
                // Bytes from 0x20 to 0x7F are appended in one piece, and the scan stops at a
                // control byte or a byte above 127.
                while (p < end && static_cast<unsigned char>(*p) >= 0x20 &&
                       static_cast<unsigned char>(*p) < 0x80)
                    ++p;
                if (p != ascii) {
                    out_.append(QLatin1String(ascii, p - ascii));
                    continue;
                }
            }
            const unsigned char c = static_cast<unsigned char>(*p++);
            // Control bytes are no text.
            if (c < 0x20 && c != '\t')
                continue;
            if (groups_.TakeFallback())
                continue;
            // Bytes above 127, and any byte that follows a waiting lead byte, go through the
            // decoder.
            if (c < 0x80 && !decoder_.Waiting())
                out_.append(QChar(c));
            else
                Decode(c);
        }
    }

    void Decode(unsigned char byte) {
        // The code page comes from the font of the innermost group, and every character the
        // decoder completes is appended.
        decoder_.Byte(byte, codePages_.Page(groups_.Top().font), [this](QChar c) { out_.append(c); });
    }
    // A lead byte still waiting for the rest of its character gets no more of it.
    void Interrupt() {
        decoder_.Interrupt([this](QChar c) { out_.append(c); });
    }

    void ControlSymbol(unsigned char symbol) {
        // Escaped \\, \{ and \} can be the trail byte of a double-byte character, so only other
        // symbols end a pending one.
        if (symbol != '\\' && symbol != '{' && symbol != '}')
            Interrupt();
        if (groups_.Overflowing())
            return;
        GroupState& state = groups_.Top();
        if (symbol == '*') {
            // An ignorable destination: whatever it is, it holds no text of the document.
            if (state.destination == Destination::Text && groups_.TakeFallback())
                return;
            state.destination = Destination::Skip;
            return;
        }
        // Symbols mean nothing in the font table or a skipped group. In text, a symbol can be a
        // fallback character.
        if (state.destination != Destination::Text || groups_.TakeFallback())
            return;
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            // Escaped markup can also end a double-byte character ("\'95\\").
            Decode(symbol);
            break;
        case '~':
            out_.append(QChar(0x00A0));
            break;
        case '_':
            out_.append(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            Paragraph();
            break;
        default: // the optional hyphen and the symbols of index and formula entries show nothing
            break;
        }
    }

    void ControlWord(const COrgRtfTokenizer::SToken& token) {
        if (groups_.Overflowing())
            return;
        GroupState& state = groups_.Top();
        // A skipped group is left before the lookup is done.
        if (state.destination == Destination::Skip)
            return;
        const COrgRtfKeyword* keyword = OrgFindRtfKeyword(token.word);
        // Font-table words are handled before the fallback check, so they never use up fallback
        // characters.
        if (state.destination == Destination::FontTable) {
            FontTableWord(keyword, token.hasParameter, token.parameter);
            return;
        }
        // In text, any control word counts as one fallback character, including a word the table
        // does not know.
        if (groups_.TakeFallback() || !keyword)
            return;
        const int parameter = token.parameter;
        switch (keyword->action) {
        case EOrgRtfAction::Text:
            out_.append(QStringView(keyword->text));
            break;
        case EOrgRtfAction::LineBreak:
            out_.append(QLatin1String("\r\n"));
            break;
        case EOrgRtfAction::Paragraph:
            Paragraph();
            break;
        case EOrgRtfAction::AnsiCodePage:
            codePages_.SetDocumentCodePage(parameter);
            break;
        case EOrgRtfAction::DefaultFont:
            codePages_.SetDefaultFont(parameter);
            break;
        case EOrgRtfAction::Font:
            // A negative font number, such as \f-3, falls back to the default font (-1).
            state.font = parameter >= 0 ? parameter : -1;
            break;
        case EOrgRtfAction::Plain:
            state.font = -1;
            break;
        case EOrgRtfAction::Unicode:
            Unicode(token.hasParameter, parameter);
            break;
        case EOrgRtfAction::FallbackCount:
            groups_.SetFallbackCount(token.hasParameter, parameter);
            break;
        case EOrgRtfAction::FontTable:
            // The destination is set on the group that holds \fonttbl, so the text destination
            // comes back when that group closes.
            state.destination = Destination::FontTable;
            break;
        case EOrgRtfAction::ColorTable: // colours are no text
        case EOrgRtfAction::Skip:
            state.destination = Destination::Skip;
            break;
        default: // formatting, which plain text has none of
            break;
        }
    }

    // Inside the font table only the code pages of the fonts matter.
    void FontTableWord(const COrgRtfKeyword* keyword, bool hasParameter, int parameter) {
        if (!keyword)
            return;
        GroupState& state = groups_.Top();
        switch (keyword->action) {
        case EOrgRtfAction::Font:
            // A bare \f is font 0. Each entry normally has its own group, so the number lives in
            // that group and the charset and code page words that follow attach to it.
            state.font = hasParameter ? parameter : 0;
            break;
        case EOrgRtfAction::FontCharset:
            codePages_.SetFontCharset(state.font, parameter);
            break;
        case EOrgRtfAction::FontCodePage:
            codePages_.SetFontCodePage(state.font, parameter);
            break;
        case EOrgRtfAction::ColorTable:
        case EOrgRtfAction::Skip:
            state.destination = Destination::Skip;
            break;
        default:
            break;
        }
    }

    void Unicode(bool hasParameter, int parameter) {
        groups_.StartFallback();
        if (!hasParameter)
            return;
        // Units above 32767 are written as negative numbers.
        const int unit = parameter < 0 ? parameter + 65536 : parameter;
        if (unit > 0 && unit <= 0xFFFF)
            out_.append(QChar(static_cast<char16_t>(unit)));
    }

    void Paragraph() {
        out_.append(QLatin1String("\r\n"));
        // The end is recorded so that Finish can drop a final paragraph mark.
        paragraphEnd_ = out_.size();
    }

    COrgRtfTokenizer tokens_;
    COrgRtfGroups<GroupState> groups_;
    COrgRtfCodePages codePages_;
    COrgRtfByteDecoder decoder_;
    QString out_;
    qsizetype paragraphEnd_ = -1;
};

// Bodies saved as plain text: UTF-8 when the bytes allow it, otherwise the Windows code page.
QString PlainBytesToText(const QByteArray& body) {
    qsizetype size = body.size();
    // Trailing NUL bytes are cut: "abc\0\0" is read as "abc".
    while (size > 0 && body[size - 1] == '\0')
        --size;
    const QByteArrayView bytes(body.constData(), size);
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    // QByteArray::fromRawData wraps the shortened bytes without copying them, for the code-page
    // conversion.
    return OrgCodePageToUnicode(QByteArray::fromRawData(body.constData(), size), 1252);
}

} // namespace

QString OrgRtfToPlainText(const QByteArray& body) {
    const qsizetype start = OrgRtfStart(body);
    // The slice starts at the "{\rtf" mark, after any leading blanks.
    if (start >= 0)
        return RtfReader(QByteArrayView(body).sliced(start)).Read();
    return PlainBytesToText(body);
}
