#include "platform/guid.h"

#include <QRandomGenerator>
#include <array>
#include <cstring>
#include <mutex>
#include <pthread.h>

namespace {
std::mutex g_lock;
std::function<QUuid()> g_generator;

// xoshiro256**, seeded from the system's random source once per process (and again in a child
// after fork, so two processes never share a sequence). Asking the system for every GUID costs
// a system call each; an import of a hundred thousand contacts asks a hundred thousand times.
class CGuidRandom {
public:
    quint64 Next() {
        if (m_reseed)
            Seed();
        const quint64 result = Rotl(m_s[1] * 5, 7) * 9;
        const quint64 t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = Rotl(m_s[3], 45);
        return result;
    }
    void ForgetSeed() { m_reseed = true; }

private:
    static quint64 Rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    void Seed() {
        do {
            QRandomGenerator::system()->fillRange(m_s.data(), m_s.size());
        } while (m_s[0] == 0 && m_s[1] == 0 && m_s[2] == 0 && m_s[3] == 0);
        m_reseed = false;
    }

    std::array<quint64, 4> m_s{};
    bool m_reseed = true;
};

CGuidRandom& GuidRandom() {
    static CGuidRandom random;
    static const bool forkHandler = [] {
        // Runs in the child only; the lock is not held there by anyone who survived the fork.
        pthread_atfork(nullptr, nullptr, [] { random.ForgetSeed(); });
        return true;
    }();
    (void)forkHandler;
    return random;
}

// A version 4 (random) UUID, with the variant and version bits that QUuid::createUuid sets.
QUuid RandomUuid() {
    CGuidRandom& random = GuidRandom();
    const quint64 high = random.Next();
    const quint64 low = random.Next();
    uchar bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = uchar(low >> (8 * (7 - i)));
    const auto data3 = static_cast<ushort>((ushort(high) & 0x0FFF) | 0x4000);
    bytes[0] = uchar((bytes[0] & 0x3F) | 0x80);
    return QUuid(uint(high >> 32), ushort(high >> 16), data3, bytes[0], bytes[1], bytes[2], bytes[3],
                 bytes[4], bytes[5], bytes[6], bytes[7]);
}
} // namespace

QString OrgFormatGuid(const QUuid& uuid) {
    // "{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", written digit by digit: a printf per
    // GUID shows in a large import.
    static const char kUpper[] = "0123456789ABCDEF";
    static const char kLower[] = "0123456789abcdef";
    QString text(38, Qt::Uninitialized);
    QChar* out = text.data();
    qsizetype at = 0;
    const auto hex = [&](quint64 value, int digits, const char* alphabet) {
        for (int i = digits - 1; i >= 0; --i)
            out[at++] = QLatin1Char(alphabet[(value >> (4 * i)) & 0xF]);
    };
    out[at++] = QLatin1Char('{');
    hex(uuid.data1, 8, kUpper);
    out[at++] = QLatin1Char('-');
    hex(uuid.data2, 4, kUpper);
    out[at++] = QLatin1Char('-');
    hex(uuid.data3, 4, kLower);
    out[at++] = QLatin1Char('-');
    hex(uuid.data4[0], 2, kUpper);
    hex(uuid.data4[1], 2, kUpper);
    out[at++] = QLatin1Char('-');
    for (int i = 2; i < 8; ++i)
        hex(uuid.data4[i], 2, kUpper);
    out[at++] = QLatin1Char('}');
    return text;
}

QString OrgCreateGuidText() {
    QUuid uuid;
    {
        std::lock_guard guard(g_lock);
        uuid = g_generator ? g_generator() : RandomUuid();
    }
    if (uuid.isNull())
        return QString();
    return OrgFormatGuid(uuid);
}

bool OrgIsGuidText(const QString& text) {
    if (text.size() != 38 || text.front() != QLatin1Char('{') || text.back() != QLatin1Char('}'))
        return false;
    for (int i = 1; i < 37; ++i) {
        const QChar c = text[i];
        const bool dash = (i == 9 || i == 14 || i == 19 || i == 24);
        if (dash ? c != QLatin1Char('-') : !isxdigit(c.toLatin1()) || c.unicode() > 0x7F)
            return false;
    }
    return true;
}

void OrgSetGuidGenerator(std::function<QUuid()> generator) {
    std::lock_guard guard(g_lock);
    g_generator = std::move(generator);
}
