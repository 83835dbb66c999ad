/*
 * Builds the message from the report in a fixed order: the counts line, then the kept kinds, then
 * the problems, with each further line started by CR LF.
 */
#include "exchange/import_report.h"

QString SOrgImportReport::Text(const QString& noun, const QString& keptWhere) const {
    QString text = QStringLiteral("%1 %2 read: %3 added, %4 updated, %5 unchanged.")
                       .arg(Imported())
                       .arg(noun)
                       .arg(added)
                       .arg(updated)
                       .arg(unchanged);
    if (!kept.empty()) {
        text += QStringLiteral("\r\nKept as text in ") + keptWhere +
                QStringLiteral(", as there is no field for it:");
        // A long list is cut: the user needs the kinds, not every one of a thousand rules.
        int listed = 0;
        for (const auto& [what, count] : kept) {
            // The 31st kind stops the loop, so 30 are listed. With 35 kinds, 30 lines are followed
            // by "... and 5 more kinds".
            if (++listed > 30) {
                text += QStringLiteral("\r\n  ... and %1 more kinds").arg(kept.size() - 30);
                break;
            }
            // Kinds come in the map's key order, sorted as QString compares, and not in the order
            // they were met.
            text += QStringLiteral("\r\n  ") + what + QStringLiteral(" (%1)").arg(count);
        }
    }
    if (!problems.isEmpty()) {
        text += QStringLiteral("\r\nNot read:");
        for (const QString& problem : problems)
            text += QStringLiteral("\r\n  ") + problem;
    }
    return text;
}
