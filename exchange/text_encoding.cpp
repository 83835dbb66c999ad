#include "exchange/text_encoding.h"

#include "platform/code_page.h"

#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace {
constexpr QChar kByteOrderMark(0xFEFF);

// Enough text to tell the pages apart; a whole address book would only cost time.
constexpr qsizetype kGuessSample = 64 * 1024;

// The single-byte pages a guess chooses among, most widely used first (ties go to the earlier).
constexpr std::array<int, 8> kGuessPages = {1252, 1250, 1251, 1253, 1254, 1257, 1255, 1256};

QString DecodeUnicode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    // Stateless: bytes cut off at the end read as U+FFFD rather than vanish.
    QStringDecoder decoder(encoding,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == kByteOrderMark)
        ++marks;
    text.remove(0, marks);
    return text;
}

bool IsValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens when the result becomes a string.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Text in UTF-16 without a mark: most characters of an address book are ASCII, so one byte of
// each pair is zero, always the same one.
SOrgTextEncoding::EKind Utf16ByZeros(QByteArrayView bytes) {
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 8192) / 2;
    if (pairs < 2)
        return SOrgTextEncoding::Auto;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZeros += bytes[2 * i] == 0;
        oddZeros += bytes[2 * i + 1] == 0;
    }
    if (oddZeros * 10 >= pairs * 3 && evenZeros * 50 <= pairs)
        return SOrgTextEncoding::Utf16LE;
    if (evenZeros * 10 >= pairs * 3 && oddZeros * 50 <= pairs)
        return SOrgTextEncoding::Utf16BE;
    return SOrgTextEncoding::Auto;
}

// Letters the languages of a page use often. Letters two pages hold at different bytes are left
// to the page whose languages use them most (the cedilla letters of 1250 lose to Turkish ones).
bool IsTypical(int page, QChar c) {
    static const QString k1250 = QString::fromUtf8("ąćęłńśźżĄĆĘŁŃŚŹŻčďěňřšťůžČĎĚŇŘŠŤŮŽőűŐŰăĂľĺŕĽĹŔ"
                                                   "áéíóúýöüäôÁÉÍÓÚÝÖÜÄÔ");
    static const QString k1252 =
        QString::fromUtf8("äöüßÄÖÜéèêëàâçñáíóúãõåæøœÉÈÊËÀÂÇÑÁÍÓÚÃÕÅÆØŒìòùîïôûÿÌÒÙÎÏÔÛ");
    static const QString k1254 = QString::fromUtf8("ğıİşŞĞçöüÇÖÜâîû");
    static const QString k1257 = QString::fromUtf8("ąčęėįšųūžĄČĘĖĮŠŲŪŽāēģīķļņōŗĀĒĢĪĶĻŅŌŖõäöüÕÄÖÜ");
    const char16_t u = c.unicode();
    switch (page) {
    case 1250:
        return k1250.contains(c);
    case 1252:
        return k1252.contains(c);
    case 1254:
        return k1254.contains(c);
    case 1257:
        return k1257.contains(c);
    case 1251:
        return u >= 0x0400 && u <= 0x04FF;
    case 1253:
        return u >= 0x0370 && u <= 0x03FF;
    case 1255:
        return u >= 0x05D0 && u <= 0x05EA;
    case 1256:
        return u >= 0x0620 && u <= 0x064A;
    }
    return false;
}

bool IsLatinPage(int page) {
    return page == 1250 || page == 1252 || page == 1254 || page == 1257;
}

bool IsAsciiLetter(QChar c) {
    return c.unicode() < 128 && c.isLetter();
}

// How much sense a page makes of the text: each word that holds a character beyond ASCII is
// judged as a reader would. Letters count for the page, the letters its languages use often
// count more; a symbol or an undefined byte inside a word, a capital after a small letter, and a
// script the page's languages do not mix with Latin count against it.
int ScorePage(const QString& text, int page) {
    int score = 0;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const auto inWord = [&](QChar c) { return c.unicode() >= 128 || IsAsciiLetter(c); };
        if (!inWord(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < size && inWord(text[i]))
            ++i;
        const qsizetype length = i - start;
        int ascii = 0;
        int high = 0;
        int wordScore = 0;
        for (qsizetype k = start; k < i; ++k) {
            const QChar c = text[k];
            if (c.unicode() < 128) {
                ++ascii;
                continue;
            }
            if (c == QChar::ReplacementCharacter || (c.unicode() >= 0x80 && c.unicode() < 0xA0)) {
                wordScore -= 8;
                continue;
            }
            if (!c.isLetter()) {
                // A lone sign between blanks ("€", "©") is fine; inside a word it is a misreading.
                wordScore -= length > 1 ? 4 : 0;
                continue;
            }
            ++high;
            wordScore += IsTypical(page, c) ? 3 : 1;
            if (c.isUpper() && k > start && text[k - 1].isLower())
                wordScore -= 3;
        }
        if (high > 0) {
            if (IsLatinPage(page) && ascii == 0 && high >= 3)
                wordScore -= 2 * high; // a whole word of accented letters is another script misread
            if (!IsLatinPage(page) && ascii > 0)
                wordScore -= 2 * high; // Cyrillic, Greek... do not share words with Latin letters
        }
        score += wordScore;
    }
    return score;
}

int CodePageOfLanguage(QLocale::Language language, QLocale::Script script, QLocale::Territory territory) {
    switch (language) {
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
    case QLocale::Bosnian:
        return 1250;
    case QLocale::Serbian:
        return script == QLocale::LatinScript ? 1250 : 1251;
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
        return 1251;
    case QLocale::Greek:
        return 1253;
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
        return 1254;
    case QLocale::Hebrew:
        return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return 1256;
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return 1257;
    case QLocale::Vietnamese:
        return 1258;
    case QLocale::Thai:
        return 874;
    case QLocale::Japanese:
        return 932;
    case QLocale::Korean:
        return 949;
    case QLocale::Chinese:
        return territory == QLocale::Taiwan || territory == QLocale::HongKong ||
                       script == QLocale::TraditionalChineseScript
                   ? 950
                   : 936;
    default:
        return 1252;
    }
}
} // namespace

const std::vector<SOrgTextEncodingChoice>& OrgTextEncodingChoices() {
    static const std::vector<SOrgTextEncodingChoice> choices = [] {
        std::vector<SOrgTextEncodingChoice> list = {
            {{SOrgTextEncoding::Auto, 0}, QStringLiteral("auto"), QStringLiteral("Automatic")},
            {{SOrgTextEncoding::Utf8, 0}, QStringLiteral("utf-8"), QStringLiteral("UTF-8")},
            {{SOrgTextEncoding::Utf16LE, 0},
             QStringLiteral("utf-16le"),
             QStringLiteral("UTF-16 (little-endian)")},
            {{SOrgTextEncoding::Utf16BE, 0},
             QStringLiteral("utf-16be"),
             QStringLiteral("UTF-16 (big-endian)")},
        };
        const std::pair<int, const char*> pages[] = {
            {1250, "Central European"},
            {1251, "Cyrillic"},
            {1252, "Western European"},
            {1253, "Greek"},
            {1254, "Turkish"},
            {1255, "Hebrew"},
            {1256, "Arabic"},
            {1257, "Baltic"},
            {1258, "Vietnamese"},
            {874, "Thai"},
            {932, "Japanese"},
            {936, "Simplified Chinese"},
            {949, "Korean"},
            {950, "Traditional Chinese"},
        };
        for (const auto& [page, language] : pages) {
            const QString name =
                page >= 1250 ? QStringLiteral("windows-%1").arg(page) : QStringLiteral("cp%1").arg(page);
            list.push_back({SOrgTextEncoding::Page(page), name,
                            QStringLiteral("%1 (%2)").arg(name, QLatin1String(language))});
        }
        return list;
    }();
    return choices;
}

bool OrgParseTextEncoding(const QString& given, SOrgTextEncoding& out) {
    QString name = given.trimmed().toLower();
    name.remove(QLatin1Char('-'));
    name.remove(QLatin1Char('_'));
    if (name == QLatin1String("auto") || name == QLatin1String("automatic")) {
        out = {};
        return true;
    }
    if (name == QLatin1String("utf8")) {
        out = {SOrgTextEncoding::Utf8, 0};
        return true;
    }
    // UTF-16 without a byte order is what Windows calls "Unicode": little-endian.
    if (name == QLatin1String("utf16") || name == QLatin1String("utf16le") ||
        name == QLatin1String("unicode")) {
        out = {SOrgTextEncoding::Utf16LE, 0};
        return true;
    }
    if (name == QLatin1String("utf16be")) {
        out = {SOrgTextEncoding::Utf16BE, 0};
        return true;
    }
    for (const char* prefix : {"windows", "cp", "ansi"})
        if (name.startsWith(QLatin1String(prefix)))
            name = name.mid(static_cast<qsizetype>(qstrlen(prefix)));
    bool number = false;
    const int page = name.toInt(&number);
    if (!number || !OrgIsKnownCodePage(page))
        return false;
    out = SOrgTextEncoding::Page(page);
    return true;
}

QString OrgTextEncodingName(const SOrgTextEncoding& encoding) {
    for (const SOrgTextEncodingChoice& choice : OrgTextEncodingChoices())
        if (choice.encoding == encoding)
            return choice.name;
    return QStringLiteral("cp%1").arg(encoding.codePage);
}

int OrgSystemCodePage() {
    const QLocale locale = QLocale::system();
    return CodePageOfLanguage(locale.language(), locale.script(), locale.territory());
}

SOrgTextEncoding OrgGuessTextEncoding(const QByteArray& bytes, int localePage) {
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE"))
        return {SOrgTextEncoding::Utf16LE, 0};
    if (view.startsWith("\xFE\xFF"))
        return {SOrgTextEncoding::Utf16BE, 0};
    if (view.startsWith("\xEF\xBB\xBF"))
        return {SOrgTextEncoding::Utf8, 0};
    // Before UTF-8: ASCII in UTF-16 is valid UTF-8 too, with a zero byte after every letter.
    const SOrgTextEncoding::EKind utf16 = Utf16ByZeros(view);
    if (utf16 != SOrgTextEncoding::Auto)
        return {utf16, 0};
    if (IsValidUtf8(view))
        return {SOrgTextEncoding::Utf8, 0};

    // Cut the sample at a line end, so that no word is judged by half of it.
    QByteArrayView sample = view.first(std::min(view.size(), kGuessSample));
    if (sample.size() < view.size()) {
        const qsizetype lineEnd = sample.lastIndexOf('\n');
        if (lineEnd > 0)
            sample = sample.first(lineEnd);
    }
    const bool localeIsCandidate =
        std::find(kGuessPages.begin(), kGuessPages.end(), localePage) != kGuessPages.end();
    if (!localeIsCandidate && OrgIsKnownCodePage(localePage)) {
        // A double-byte or rarer page is only ever the system's own: trust it when it reads the
        // text without a single undefined character.
        const QString text = OrgCodePageToUnicode(sample, localePage);
        if (!text.contains(QChar::ReplacementCharacter))
            return SOrgTextEncoding::Page(localePage);
    }
    int best = 0;
    int bestScore = 0;
    for (const int page : kGuessPages) {
        const int score = ScorePage(OrgCodePageToUnicode(sample, page), page);
        if (best == 0 || score > bestScore || (score == bestScore && page == localePage)) {
            best = page;
            bestScore = score;
        }
    }
    return SOrgTextEncoding::Page(best);
}

QString OrgDecodeText(const QByteArray& bytes, const SOrgTextEncoding& encoding, SOrgTextEncoding* used) {
    const SOrgTextEncoding chosen =
        encoding.kind == SOrgTextEncoding::Auto ? OrgGuessTextEncoding(bytes) : encoding;
    if (used)
        *used = chosen;
    QByteArrayView view(bytes);
    switch (chosen.kind) {
    case SOrgTextEncoding::Utf16LE:
        if (view.startsWith("\xFF\xFE"))
            view = view.sliced(2);
        return DecodeUnicode(QStringConverter::Utf16LE, view);
    case SOrgTextEncoding::Utf16BE:
        if (view.startsWith("\xFE\xFF"))
            view = view.sliced(2);
        return DecodeUnicode(QStringConverter::Utf16BE, view);
    case SOrgTextEncoding::CodePage:
        return OrgCodePageToUnicode(view, chosen.codePage);
    case SOrgTextEncoding::Utf8:
    case SOrgTextEncoding::Auto:
        break;
    }
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return DecodeUnicode(QStringConverter::Utf8, view);
}
