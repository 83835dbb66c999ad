/*
 * Reads an RTF body token by token into paragraphs of formatted runs, and writes such a document
 * back as RTF. RichReader keeps a stack of GroupState, one per open group, that control words
 * change; text gathers in pending_ and is flushed into the current paragraph, with the format of
 * that moment, before any token that could change the format. The font and colour tables are
 * collected on the side and only consulted when a run's format is built. Bytes go through the code
 * page of their font, and a double-byte lead waits for its trail byte. The writer gathers the
 * fonts and colours used, writes the tables, then each paragraph, emitting a format word only
 * where it changes.
 */
#include "richtext/rtf_document.h"

#include "platform/code_page.h"
#include "richtext/rtf_code_pages.h"
#include "richtext/rtf_groups.h"
#include "richtext/rtf_keywords.h"
#include "richtext/rtf_plain_text.h"
#include "richtext/rtf_tokenizer.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// The line break inside a paragraph; PlainText turns it into "\r\n" and the writer into \line.
constexpr QChar kLineBreak(0x2028);

// RTF's size when a body gives none: 12 points.
constexpr int kRtfDefaultHalfPoints = 24;

// Where the characters of a group go: Text into the paragraph, FontTable into font names,
// ColorTable only to count the ";" that end entries, Skip nowhere.
enum class Destination : std::uint8_t { Text, FontTable, ColorTable, Skip };

// The settings of one group that control words change; CurrentFormat turns them into a run's
// format when text is flushed.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1; // -1: the document's default font
    int halfPoints = kRtfDefaultHalfPoints;
    int color = 0; // index in the colour table; 0 is the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    EOrgRichAlign align = EOrgRichAlign::Left;
};

// Once named, further characters of the entry's group no longer reach the name.
struct FontEntry {
    QString name;
    bool named = false; // the ";" after the name has been read
};

// One per ";" of the colour table, in order, so \cfN indexes this list; tables normally start with
// a bare ";", making entry 0 the automatic colour.
struct ColorEntry {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool given = false; // an entry without components is the automatic colour
};

class RichReader {
public:
    explicit RichReader(QByteArrayView rtf) : tokens_(rtf) {}

    // Text and symbol tokens are not interrupted here, since they may be the trail byte of a
    // waiting lead ("\'83e", "\'95\\"); hex bytes are that trail byte.
    COrgRichDocument Read() {
        bool done = false;
        while (!done) {
            const COrgRtfTokenizer::SToken token = tokens_.Next();
            switch (token.kind) {
            case COrgRtfTokenizer::EKind::End:
                Interrupt();
                done = true;
                break;
            case COrgRtfTokenizer::EKind::GroupOpen:
                Interrupt();
                Flush();
                groups_.Open();
                break;
            case COrgRtfTokenizer::EKind::GroupClose:
                Interrupt();
                Flush();
                done = CloseGroup(); // whatever follows the document is not part of it
                break;
            case COrgRtfTokenizer::EKind::Word:
                Interrupt();
                Flush();
                ControlWord(token.word, token.hasParameter, token.parameter);
                break;
            case COrgRtfTokenizer::EKind::Symbol:
                ControlSymbol(token.symbol);
                break;
            case COrgRtfTokenizer::EKind::HexByte:
                if (Reading() && !groups_.TakeFallback() && token.byte > 0)
                    Decode(static_cast<unsigned char>(token.byte));
                break;
            case COrgRtfTokenizer::EKind::Binary:
                Interrupt();
                // Binary data is no text, but it still counts as one fallback character.
                if (Reading())
                    groups_.TakeFallback();
                break;
            case COrgRtfTokenizer::EKind::Text:
                TextRun(token);
                break;
            }
        }
        // Text after the last format change is still pending here.
        Flush();
        // The control keeps the last paragraph mark out of its text: a body ending in \par has no
        // empty paragraph after it.
        if (!current_.runs.empty() || document_.paragraphs.empty()) {
            // After the document's group closes, the top of the stack is no longer its state, so
            // CloseGroup kept the alignment; e.g. "{\rtf1\qc Hi}" ends in a centred paragraph. A
            // body cut short uses the state still open.
            current_.align = closed_ ? endAlign_ : State().align;
            document_.paragraphs.push_back(std::move(current_));
        }
        document_.defaultFont = DefaultFontName();
        // The body's own \fs values travel in each run's format.
        document_.defaultHalfPoints = kRtfDefaultHalfPoints;
        return std::move(document_);
    }

private:
    GroupState& State() { return groups_.Top(); }
    // False past the group stack's overflow depth and in skipped groups, so their text and words
    // are dropped.
    bool Reading() const { return !groups_.Overflowing() && groups_.Top().destination != Destination::Skip; }

    bool CloseGroup() {
        // Depth 1 is the outermost group, the one "{\rtf1" opened.
        if (!groups_.Overflowing() && groups_.Depth() == 1) {
            // The document's own group: its paragraph settings are those of the last paragraph.
            endAlign_ = State().align;
            closed_ = true;
        }
        return groups_.Close();
    }

    // A token marked printable, met in the text with no fallback due and no lead waiting, is
    // appended as Latin-1 in one step; anything else goes byte by byte.
    void TextRun(const COrgRtfTokenizer::SToken& token) {
        if (!Reading())
            return;
        if (token.printable && !groups_.InFallback() && !decoder_.Waiting() &&
            State().destination == Destination::Text) {
            pending_.append(QLatin1String(token.text.data(), token.text.size()));
            return;
        }
        for (const char byte : token.text) {
            const unsigned char c = static_cast<unsigned char>(byte);
            // Raw line breaks and other control bytes of the source are not text in RTF; tabs are
            // kept.
            if (c < 0x20 && c != '\t')
                continue;
            if (groups_.TakeFallback())
                continue;
            // Below 0x80 a byte still goes through the decoder while a lead waits, so "\'83e" can
            // finish its character.
            if (c < 0x80 && !decoder_.Waiting())
                Character(QChar(c));
            else
                Decode(c);
        }
    }

    void Decode(unsigned char byte) {
        // The page is that of the group's font; -1 resolves to the default font inside Page.
        decoder_.Byte(byte, codePages_.Page(State().font), [this](QChar c) { Character(c); });
    }
    // A lead byte still waiting for the rest of its character gets no more of it.
    void Interrupt() {
        // The U+FFFD this yields goes to whatever destination is current.
        decoder_.Interrupt([this](QChar c) { Character(c); });
    }

    // One character of whatever destination is being read.
    void Character(QChar c) {
        GroupState& state = State();
        switch (state.destination) {
        case Destination::Text:
            pending_.append(c);
            break;
        case Destination::FontTable: {
            // No \f has named an entry yet, so the characters have no owner.
            if (state.font < 0)
                break;
            FontEntry& entry = fonts_[state.font];
            if (entry.named)
                break;
            // The ";" ends the name, trimmed: " Arial ;" gives "Arial".
            if (c == QLatin1Char(';')) {
                entry.name = entry.name.trimmed();
                entry.named = true;
            } else {
                entry.name.append(c);
            }
            break;
        }
        // Components came in through ColorTableWord; the ";" closes the entry, and the leading
        // bare ";" yields entry 0 with given false.
        case Destination::ColorTable:
            if (c == QLatin1Char(';')) {
                colors_.push_back(pendingColor_);
                pendingColor_ = ColorEntry{};
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void ControlSymbol(unsigned char symbol) {
        // Escaped markup may be the trail byte of a waiting lead, so it must not interrupt it.
        if (symbol != '\\' && symbol != '{' && symbol != '}')
            Interrupt();
        if (groups_.Overflowing())
            return;
        // "\*" with a fallback due in the text is consumed as a fallback character; otherwise the
        // rest of the group is skipped, after pending text is flushed with its format.
        if (symbol == '*') {
            // An ignorable destination: whatever it is, it holds no text of the document.
            if (State().destination == Destination::Text && groups_.TakeFallback())
                return;
            Flush();
            State().destination = Destination::Skip;
            return;
        }
        // Every other symbol consumes a due fallback character instead of acting.
        if (!Reading() || groups_.TakeFallback())
            return;
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            // Escaped markup can also end a double-byte character ("\'95\\").
            Decode(symbol);
            break;
        case '~':
            Character(QChar(0x00A0));
            break;
        case '_':
            Character(QChar(0x2011));
            break;
        // A backslash before a raw line break is a paragraph mark in the text; in tables it means
        // nothing.
        case '\r':
        case '\n':
            if (State().destination == Destination::Text)
                Paragraph();
            break;
        default: // the optional hyphen and the symbols of index and formula entries show nothing
            break;
        }
    }

    void ControlWord(std::string_view word, bool hasParameter, int parameter) {
        if (!Reading())
            return;
        const COrgRtfKeyword* keyword = OrgFindRtfKeyword(word);
        GroupState& state = State();
        // The table words are read before the fallback check, so inside tables they never consume
        // fallback characters.
        if (state.destination == Destination::FontTable) {
            FontTableWord(keyword, hasParameter, parameter);
            return;
        }
        if (state.destination == Destination::ColorTable) {
            ColorTableWord(keyword, parameter);
            return;
        }
        if (groups_.TakeFallback() || !keyword)
            return;
        // "\b" and "\b1" switch on, "\b0" switches off; any other nonzero value also switches on.
        const bool on = !hasParameter || parameter != 0;
        switch (keyword->action) {
        case EOrgRtfAction::Text:
            for (const char16_t unit : keyword->text)
                Character(QChar(unit));
            break;
        case EOrgRtfAction::LineBreak:
            Character(kLineBreak);
            break;
        case EOrgRtfAction::Paragraph:
            Paragraph();
            break;
        case EOrgRtfAction::ParagraphReset:
            // Alignment is the only paragraph setting this model keeps, so it is all a paragraph
            // reset restores.
            state.align = EOrgRichAlign::Left;
            break;
        case EOrgRtfAction::AlignLeft:
            state.align = EOrgRichAlign::Left;
            break;
        case EOrgRtfAction::AlignCenter:
            state.align = EOrgRichAlign::Center;
            break;
        case EOrgRtfAction::AlignRight:
            state.align = EOrgRichAlign::Right;
            break;
        case EOrgRtfAction::AlignJustify:
            state.align = EOrgRichAlign::Justify;
            break;
        case EOrgRtfAction::AnsiCodePage:
            // A missing or zero parameter means 1252 there.
            codePages_.SetDocumentCodePage(parameter);
            break;
        case EOrgRtfAction::DefaultFont:
            codePages_.SetDefaultFont(parameter);
            // Kept here too, to name runs: a run in the default font names no font.
            defaultFont_ = parameter;
            break;
        case EOrgRtfAction::Font:
            // A negative number falls back to the default font.
            state.font = parameter >= 0 ? parameter : -1;
            break;
        case EOrgRtfAction::FontSize:
            // "\fs" without a number, or "\fs0", means 24 half-points.
            state.halfPoints = hasParameter && parameter > 0 ? parameter : kRtfDefaultHalfPoints;
            break;
        case EOrgRtfAction::Plain: {
            // A default GroupState supplies font -1, 24 half-points and colour 0; alignment and
            // destination stay, since \plain resets character formatting only.
            const GroupState reset;
            state.font = reset.font;
            state.halfPoints = reset.halfPoints;
            state.color = reset.color;
            state.bold = state.italic = state.underline = state.strike = false;
            break;
        }
        case EOrgRtfAction::Bold:
            state.bold = on;
            break;
        case EOrgRtfAction::Italic:
            state.italic = on;
            break;
        case EOrgRtfAction::Underline:
            state.underline = on;
            break;
        case EOrgRtfAction::UnderlineNone:
            state.underline = false;
            break;
        case EOrgRtfAction::Strike:
            state.strike = on;
            break;
        case EOrgRtfAction::Color:
            // A negative index is the automatic colour.
            state.color = std::max(parameter, 0);
            break;
        case EOrgRtfAction::Unicode:
            Unicode(hasParameter, parameter);
            break;
        case EOrgRtfAction::FallbackCount:
            groups_.SetFallbackCount(hasParameter, parameter);
            break;
        case EOrgRtfAction::FontTable:
            state.destination = Destination::FontTable;
            break;
        case EOrgRtfAction::ColorTable:
            state.destination = Destination::ColorTable;
            pendingColor_ = ColorEntry{};
            break;
        case EOrgRtfAction::Skip:
            state.destination = Destination::Skip;
            break;
        case EOrgRtfAction::FontCharset:
        // These words matter only inside the tables, where FontTableWord and ColorTableWord handle
        // them.
        case EOrgRtfAction::FontCodePage:
        case EOrgRtfAction::Red:
        case EOrgRtfAction::Green:
        case EOrgRtfAction::Blue:
            break;
        }
    }

    // Inside the font table: which entry is described, its code page, and its name (as text).
    void FontTableWord(const COrgRtfKeyword* keyword, bool hasParameter, int parameter) {
        if (!keyword)
            return;
        GroupState& state = State();
        switch (keyword->action) {
        case EOrgRtfAction::Font:
            state.font = hasParameter ? parameter : 0;
            break;
        case EOrgRtfAction::FontCharset:
            // If \fcharset comes before \f, state.font can still be -1, and SetFont ignores
            // negative fonts.
            codePages_.SetFontCharset(state.font, parameter);
            break;
        case EOrgRtfAction::FontCodePage:
            codePages_.SetFontCodePage(state.font, parameter);
            break;
        case EOrgRtfAction::Unicode:
            Unicode(hasParameter, parameter);
            break;
        case EOrgRtfAction::FallbackCount:
            groups_.SetFallbackCount(hasParameter, parameter);
            break;
        // The rest of the current group is skipped.
        case EOrgRtfAction::Skip:
            state.destination = Destination::Skip;
            break;
        default:
            break;
        }
    }

    void ColorTableWord(const COrgRtfKeyword* keyword, int parameter) {
        if (!keyword)
            return;
        // Components are kept in 0..255: "\red300" gives 255.
        const int value = std::clamp(parameter, 0, 255);
        switch (keyword->action) {
        case EOrgRtfAction::Red:
            pendingColor_.red = value;
            pendingColor_.given = true;
            break;
        case EOrgRtfAction::Green:
            pendingColor_.green = value;
            pendingColor_.given = true;
            break;
        case EOrgRtfAction::Blue:
            pendingColor_.blue = value;
            pendingColor_.given = true;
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
        // Unit 0 adds nothing.
        if (unit > 0 && unit <= 0xFFFF)
            Character(QChar(static_cast<char16_t>(unit)));
    }

    // A paragraph takes the alignment in force at its mark, as RTF applies paragraph settings at
    // the \par.
    void Paragraph() {
        Flush();
        current_.align = State().align;
        document_.paragraphs.push_back(std::move(current_));
        current_ = COrgRichParagraph{};
    }

    // Text read so far goes into the paragraph in the format it was read in; called before
    // anything that could change the format.
    void Flush() {
        // Nothing empty is appended, which keeps runs non-empty.
        if (pending_.isEmpty())
            return;
        current_.Append(pending_, CurrentFormat());
        pending_.clear();
    }

    // A name cut short by a missing ";" still counts, without its blanks.
    QString FontName(int font) const {
        // A font the table does not describe has an empty name, which means the default font in a
        // run's format.
        const auto found = fonts_.find(font);
        return found != fonts_.end() ? found->second.name.trimmed() : QString();
    }
    QString DefaultFontName() const { return FontName(defaultFont_); }

    // A run names a font only when its name differs from the default's, so two entries of the same
    // family read as one font.
    COrgRichCharFormat CurrentFormat() {
        const GroupState& state = State();
        COrgRichCharFormat format;
        format.bold = state.bold;
        format.italic = state.italic;
        format.underline = state.underline;
        format.strike = state.strike;
        format.halfPoints = state.halfPoints;
        if (state.font >= 0 && state.font != defaultFont_) {
            const QString name = FontName(state.font);
            if (name != DefaultFontName())
                format.font = name;
        }
        // Out-of-range indexes and entries without components leave the automatic colour; e.g.
        // \red255\green128\blue0 gives 0xFF8000.
        if (state.color > 0 && static_cast<size_t>(state.color) < colors_.size()) {
            const ColorEntry& color = colors_[static_cast<size_t>(state.color)];
            if (color.given) {
                format.hasColor = true;
                format.color = static_cast<std::uint32_t>(color.red << 16 | color.green << 8 | color.blue);
            }
        }
        return format;
    }

    COrgRtfTokenizer tokens_;
    COrgRtfGroups<GroupState> groups_;
    COrgRtfCodePages codePages_;
    COrgRtfByteDecoder decoder_;
    // Set when the document's group has closed; endAlign_ then holds its alignment.
    bool closed_ = false;
    EOrgRichAlign endAlign_ = EOrgRichAlign::Left;

    int defaultFont_ = 0;
    std::unordered_map<int, FontEntry> fonts_;
    std::vector<ColorEntry> colors_;
    ColorEntry pendingColor_;

    // Text read but not yet put into current_, all in the format of the moment.
    QString pending_;
    COrgRichParagraph current_;
    COrgRichDocument document_;
};

// Every line becomes one unformatted paragraph; "\r\n" comes first in the pattern so it counts as
// a single break. An empty body splits into one empty string and so one paragraph without runs.
COrgRichDocument PlainBodyToDocument(const QByteArray& body) {
    COrgRichDocument document;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = OrgRtfToPlainText(body).split(lineEnd);
    for (const QString& line : lines) {
        COrgRichParagraph paragraph;
        paragraph.Append(line, COrgRichCharFormat{});
        document.paragraphs.push_back(std::move(paragraph));
    }
    return document;
}

// --- writing ---

void AppendNumber(QByteArray& out, const char* word, long long value) {
    // E.g. ("\\fs", 24) writes "\fs24".
    out.append(word);
    out.append(QByteArray::number(value));
}

// The text of the body, with the control's escapes. `afterWord` says whether a control word was
// just written and needs a blank before plain text.
void AppendText(QByteArray& out, const QString& text, bool& afterWord) {
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Line breaks become \line so they stay inside the paragraph; the word then needs a blank
        // before ASCII text.
        if (c == '\t' || c == 0x2028 || c == 0x2029 || c == '\n') {
            out.append(c == '\t' ? "\\tab" : "\\line");
            afterWord = true;
            continue;
        }
        // Carriage returns, control characters and the placeholders of embedded objects are not
        // text the control would keep.
        if (c < 0x20 || c == 0xFFFC)
            continue;
        // ASCII goes as itself, with "\", "{" and "}" escaped.
        if (c < 0x80) {
            if (afterWord)
                out.append(' ');
            if (c == '\\' || c == '{' || c == '}')
                out.append('\\');
            out.append(static_cast<char>(c));
        } else {
            AppendNumber(out, "\\u", static_cast<qint16>(c));
            out.append('?');
        }
        afterWord = false;
    }
}

// The format written so far; -1 means not written yet, so the first run writes \f and \fs.
struct WriterState {
    int font = -1;
    int halfPoints = -1;
    int color = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

} // namespace

QString COrgRichParagraph::Text() const {
    QString text;
    for (const COrgRichRun& run : runs)
        text += run.text;
    return text;
}

void COrgRichParagraph::Append(const QString& text, const COrgRichCharFormat& format) {
    if (text.isEmpty())
        return;
    // Joining keeps adjacent runs in different formats.
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back(COrgRichRun{text, format});
}

QString COrgRichDocument::PlainText() const {
    QString text;
    // Paragraphs are separated, not ended, by "\r\n": no trailing one.
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            text += QLatin1String("\r\n");
        text += paragraphs[i].Text();
    }
    text.replace(kLineBreak, QLatin1String("\r\n"));
    return text;
}

bool OrgIsRtfBody(const QByteArray& body) {
    // A negative start means the body holds no RTF.
    return OrgRtfStart(body) >= 0;
}

COrgRichDocument OrgRtfToRichDocument(const QByteArray& body) {
    const qsizetype start = OrgRtfStart(body);
    if (start < 0)
        return PlainBodyToDocument(body);
    // Reading starts at the RTF, so blanks before it never reach the tokenizer.
    return RichReader(QByteArrayView(body).sliced(start)).Read();
}

QByteArray OrgRichDocumentToRtf(const COrgRichDocument& document) {
    const QString defaultFont =
        document.defaultFont.isEmpty() ? QStringLiteral("Arial") : document.defaultFont;
    const int defaultHalfPoints = document.defaultHalfPoints > 0 ? document.defaultHalfPoints : 24;
    // A font's position in this list is its \f number; the default font is \f0.
    QStringList fonts{defaultFont};
    // A colour's position plus one is its \cf number, because the table opens with the automatic
    // entry ";".
    std::vector<std::uint32_t> colors;
    for (const COrgRichParagraph& paragraph : document.paragraphs) {
        for (const COrgRichRun& run : paragraph.runs) {
            if (!run.format.font.isEmpty() && !fonts.contains(run.format.font))
                fonts << run.format.font;
            if (run.format.hasColor && std::ranges::find(colors, run.format.color) == colors.end())
                colors.push_back(run.format.color);
        }
    }

    QByteArray out;
    // A rough size: every character may take two bytes.
    out.reserve(256 + document.PlainText().size() * 2);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        AppendNumber(out, "{\\f", i);
        out.append("\\fnil\\fcharset0");
        // After "\fcharset0" the name needs a blank.
        bool afterWord = true;
        // A ";" would end the name early.
        AppendText(out, QString(fonts[i]).remove(QLatin1Char(';')), afterWord);
        out.append(";}");
    }
    out.append("}\r\n");
    if (!colors.empty()) {
        out.append("{\\colortbl ;");
        for (const std::uint32_t color : colors) {
            AppendNumber(out, "\\red", (color >> 16) & 0xFF);
            AppendNumber(out, "\\green", (color >> 8) & 0xFF);
            AppendNumber(out, "\\blue", color & 0xFF);
            out.append(';');
        }
        out.append("}\r\n");
    }
    out.append("\\viewkind4\\uc1");

    WriterState state;
    const auto writeFormat = [&](const COrgRichCharFormat& format, bool& afterWord) {
        // Every named font was gathered above, so indexOf finds it.
        const int font = format.font.isEmpty() ? 0 : static_cast<int>(fonts.indexOf(format.font));
        const int halfPoints = format.halfPoints > 0 ? format.halfPoints : defaultHalfPoints;
        const int color = format.hasColor
                              ? static_cast<int>(std::ranges::find(colors, format.color) - colors.begin()) + 1
                              : 0;
        const auto toggle = [&](bool& current, bool wanted, const char* on, const char* off) {
            if (current == wanted)
                return;
            out.append(wanted ? on : off);
            current = wanted;
            afterWord = true;
        };
        if (state.font != font) {
            AppendNumber(out, "\\f", font);
            state.font = font;
            afterWord = true;
        }
        if (state.halfPoints != halfPoints) {
            AppendNumber(out, "\\fs", halfPoints);
            state.halfPoints = halfPoints;
            afterWord = true;
        }
        // At the start (-1) the automatic colour writes nothing; afterwards every change writes
        // \cf, \cf0 included. The state follows in either case.
        if (state.color != color && (state.color >= 0 || color != 0)) {
            AppendNumber(out, "\\cf", color);
            afterWord = true;
        }
        state.color = color;
        toggle(state.bold, format.bold, "\\b", "\\b0");
        toggle(state.italic, format.italic, "\\i", "\\i0");
        toggle(state.underline, format.underline, "\\ul", "\\ulnone");
        toggle(state.strike, format.strike, "\\strike", "\\strike0");
    };

    // An empty document still writes one empty paragraph.
    const std::vector<COrgRichParagraph> empty(1);
    const std::vector<COrgRichParagraph>& paragraphs =
        document.paragraphs.empty() ? empty : document.paragraphs;
    for (const COrgRichParagraph& paragraph : paragraphs) {
        out.append("\\pard");
        switch (paragraph.align) {
        case EOrgRichAlign::Left:
            break;
        case EOrgRichAlign::Center:
            out.append("\\qc");
            break;
        case EOrgRichAlign::Right:
            out.append("\\qr");
            break;
        case EOrgRichAlign::Justify:
            out.append("\\qj");
            break;
        }
        bool afterWord = true;
        // The control names the font and size before the first paragraph, empty or not.
        if (state.font < 0)
            writeFormat(paragraph.runs.empty() ? COrgRichCharFormat{} : paragraph.runs.front().format,
                        afterWord);
        for (const COrgRichRun& run : paragraph.runs) {
            writeFormat(run.format, afterWord);
            AppendText(out, run.text, afterWord);
        }
        out.append("\\par\r\n");
    }
    out.append("}\r\n");
    return out;
}
