#include "platform/guid.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::function<QUuid()> g_generator;
} // namespace

QString OrgFormatGuid(const QUuid& uuid) {
    return QString::asprintf("{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", uuid.data1, uuid.data2,
                             uuid.data3, uuid.data4[0], uuid.data4[1], uuid.data4[2], uuid.data4[3],
                             uuid.data4[4], uuid.data4[5], uuid.data4[6], uuid.data4[7]);
}

QString OrgCreateGuidText() {
    QUuid uuid;
    {
        std::lock_guard guard(g_lock);
        uuid = g_generator ? g_generator() : QUuid::createUuid();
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
