// Reading note bodies, from a short note to a long one: RTF to plain text (what searches, previews
// and exports read, for every note) and RTF to the rich document the editors show. The Western
// bodies are those of the benchmark databases; the Japanese ones are written as a Japanese system
// writes them, in code page 932 with every byte above 127 escaped.
#include "bench/bench_data.h"
#include "richtext/rtf_document.h"
#include "richtext/rtf_plain_text.h"

#include <QStringEncoder>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <map>

namespace {

QByteArray WesternBody(int size) {
    static std::map<int, QByteArray> bodies;
    QByteArray& body = bodies[size];
    if (body.isEmpty()) {
        CRandom random(0xB0D1E5ULL + quint64(size));
        body = OrgBenchRtfBody(random, size);
    }
    return body;
}

// Bytes of code page 932 as the word processor escapes them: every byte above 127 as \'hh, and a
// trail byte in the ASCII range as itself unless it is markup.
void AppendEscaped(QByteArray& body, const QByteArray& bytes) {
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80 || c == '\\' || c == '{' || c == '}')
            body += "\\'" + QByteArray::number(c, 16).rightJustified(2, '0');
        else
            body += byte;
    }
}

QByteArray JapaneseBody(int size) {
    static std::map<int, QByteArray> bodies;
    QByteArray& body = bodies[size];
    if (!body.isEmpty())
        return body;
    static const QStringList words =
        QString::fromUtf16(u"会議 報告 予算 確認 顧客 計画 予定 設計 請求書 出張 ホテル 契約 注文 支払い "
                           u"更新 資料 提出 連絡 電話 メール 準備 打ち合わせ 週末 月曜日 来週 重要 "
                           u"プロジェクト レビュー サーバー バックアップ 東京 大阪 午前 午後")
            .split(QLatin1Char(' '));
    QStringEncoder encoder("Shift_JIS");
    body = "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\fnil\\fcharset128 ";
    AppendEscaped(body, encoder(QString::fromUtf16(u"ＭＳ ゴシック")));
    body += ";}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n\\viewkind4\\uc1\\pard\\lang1041\\f0\\fs20 ";
    CRandom random(0x7A9A11ULL + quint64(size));
    int inParagraph = 0;
    while (body.size() < size) {
        const int pick = random.Below(100);
        if (pick < 4)
            body += "\\f1 Q" + QByteArray::number(1 + random.Below(4)) + "\\f0  ";
        else if (pick < 6)
            body += "\\b ";
        AppendEscaped(body, encoder(words.at(random.Below(int(words.size())))));
        if (pick >= 4 && pick < 6)
            body += "\\b0 ";
        AppendEscaped(body, encoder(QString::fromUtf16(u"、")));
        if (++inParagraph == 12) {
            body += "\\par\r\n";
            inParagraph = 0;
        }
    }
    body += "\\par\r\n}\r\n";
    return body;
}

void Measure(benchmark::State& state, const QByteArray& body, QString (*read)(const QByteArray&)) {
    qsizetype characters = 0;
    for (auto _ : state) {
        const QString text = read(body);
        characters = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["body_bytes"] = double(body.size());
    state.counters["characters"] = double(characters);
}

QString RichText(const QByteArray& body) {
    return OrgRtfToRichDocument(body).PlainText();
}

void BM_PlainTextWestern(benchmark::State& state) {
    Measure(state, WesternBody(int(state.range(0))), &OrgRtfToPlainText);
}
void BM_PlainTextJapanese(benchmark::State& state) {
    Measure(state, JapaneseBody(int(state.range(0))), &OrgRtfToPlainText);
}
// The editors' reader, with the text of its paragraphs joined as the plain-text reader gives it.
void BM_RichDocumentWestern(benchmark::State& state) {
    Measure(state, WesternBody(int(state.range(0))), &RichText);
}

// A short note, a typical one, a long one and a very long one.
BENCHMARK(BM_PlainTextWestern)->Arg(200)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PlainTextJapanese)->Arg(200)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_RichDocumentWestern)->Arg(200)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
