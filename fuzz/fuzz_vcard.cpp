// Feeds arbitrary bytes to the vCard reader and the contact mapping: unfolding, parameters,
// quoted-printable, character sets, base64 pictures, the import into a database and the export
// back. Nothing may crash, hang or grow without bound; what the writer writes must read back
// without a problem, card for card, and a second trip must change no field.
#include "exchange/vcard_contacts.h"
#include "exchange/vcard_format.h"
#include "store/document.h"
#include "store/item_types.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

QStringList Fields(const COrgDocument& doc) {
    QStringList fields;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const COrgItem& item = doc.GetItemAt(i);
        fields << item.GetTitle() << item.GetKeywords().join(u',');
        for (const QString& name : OrgContactFieldNames())
            fields << item.Vars().GetString(name);
    }
    return fields;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const SOrgVCardReadResult read = OrgReadVCards(bytes);
    for (const SOrgVCard& card : read.cards)
        Check(card.properties.size() <= static_cast<size_t>(kOrgVCardMaxProperties));

    COrgDocument first;
    const SOrgImportReport report = OrgImportVCards(read, {}, &first);
    Check(report.added + report.updated + report.unchanged == static_cast<int>(read.cards.size()));
    Check(report.added == first.GetItemCount());

    // Out and in again: every card comes back, and then stays as it is.
    for (const char* version : {"3.0", "4.0"}) {
        int count = 0;
        const QByteArray written =
            OrgContactsVCardBytes(QStringLiteral("\\"), QLatin1String(version), &first, &count);
        Check(count == first.GetItemCount());
        const SOrgVCardReadResult back = OrgReadVCards(written);
        Check(back.problems.isEmpty());
        Check(static_cast<int>(back.cards.size()) == count);
        COrgDocument second;
        OrgImportVCards(back, {}, &second);
        const QByteArray again = OrgContactsVCardBytes(QStringLiteral("\\"), QLatin1String(version), &second);
        COrgDocument third;
        OrgImportVCards(OrgReadVCards(again), {}, &third);
        Check(Fields(third) == Fields(second));
    }
    return 0;
}
