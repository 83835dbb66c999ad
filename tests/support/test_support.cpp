#include "support/test_support.h"

#include "store/document.h"

#include <QDir>
#include <QFile>

QString OrgTestDataPath(const QString& name) {
    return QStringLiteral(DIVAVEVIV_TEST_DATA "/") + name;
}

QByteArray OrgHex(const char* text) {
    QByteArray compact(text);
    compact.replace(' ', "");
    return QByteArray::fromHex(compact);
}

QByteArray OrgReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool OrgWriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

COrgDocument* OrgTestFreshCurrentDoc(const QString& folder) {
    COrgDocument* doc = OrgGetCurDoc();
    doc->Clear();
    doc->SetMainFilePath(QDir(folder).filePath(QStringLiteral("_main_data.organizer")));
    return doc;
}
