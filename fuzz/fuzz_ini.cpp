// Feeds arbitrary bytes to the initialisation-file reader (the options file, export templates).
// Nothing may crash or hang; what it reads it must write back so that it reads the same again;
// and a value set on it must read back, whatever the file around it held.
#include "base/ini_file.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// Every section, key and value the file shows, in order.
QStringList Contents(const COrgIniFile& ini) {
    QStringList all;
    for (const QString& section : ini.GetSectionNames()) {
        all << QStringLiteral("[") + section + QStringLiteral("]");
        for (const QString& key : ini.GetKeyNames(section))
            all << key + QStringLiteral("=") + ini.GetValue(section, key);
    }
    return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    COrgIniFile ini;
    if (ini.LoadFromBytes(bytes) != COrgIniFile::ELoadResult::Loaded)
        return 0;
    const QStringList read = Contents(ini);

    COrgIniFile again;
    Check(again.LoadFromBytes(ini.ToBytes()) == COrgIniFile::ELoadResult::Loaded);
    Check(Contents(again) == read);

    // A value set among whatever the file holds reads back, and survives writing.
    const QString value = QStringLiteral("v\u00e4lue; with = signs");
    if (again.SetValue(QStringLiteral("Fuzz"), QStringLiteral("key"), value)) {
        Check(again.GetValue(QStringLiteral("fuzz"), QStringLiteral("KEY")) == value);
        COrgIniFile written;
        Check(written.LoadFromBytes(again.ToBytes()) == COrgIniFile::ELoadResult::Loaded);
        Check(written.GetValue(QStringLiteral("Fuzz"), QStringLiteral("key")) == value);
    }
    return 0;
}
