/*
 * Fills an export template with items. OrgGenerateFromTemplate writes the template's start, then
 * for each non-null item its start text expanded by OrgExpandTemplateText, the variable lines when
 * the template has a variable pattern, and its end text, then the template's end. Every value is
 * looked up through OrgTemplateValueText and escaped for HTML. The variable lines list four fixed
 * values and then the item's own variables. A value is skipped when the item's start or end text
 * already has it as a placeholder, or when its text is empty.
 */
#include "exchange/template_expand.h"

#include "exchange/html_page.h"
#include "exchange/template_file.h"
#include "store/item.h"

namespace {
const QString kVarNameToken = QStringLiteral("%var_name%");
const QString kVarToken = QStringLiteral("%var%");

// The variable line of one value: both tokens replaced in one pass, so that a name or value that
// happens to hold a token text is not replaced again.
QString VariableLine(const QString& pattern, const QString& name, const QString& value) {
    QString line;
    line.reserve(pattern.size() + name.size() + value.size());
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const qsizetype percent = pattern.indexOf(QLatin1Char('%'), pos);
        if (percent < 0) {
            line += QStringView(pattern).mid(pos);
            break;
        }
        line += QStringView(pattern).mid(pos, percent - pos);
        const QStringView rest = QStringView(pattern).mid(percent);
        if (rest.startsWith(kVarNameToken)) {
            line += OrgHtmlEscape(name);
            pos = percent + kVarNameToken.size();
        } else if (rest.startsWith(kVarToken)) {
            line += OrgHtmlEscape(value);
            pos = percent + kVarToken.size();
        } else {
            // A "%" that starts neither token is copied alone and scanning resumes after it. So
            // "50% %var%" gives "50% " followed by the escaped value.
            line += QLatin1Char('%');
            pos = percent + 1;
        }
    }
    return line;
}

bool ShownByTemplate(const COrgExportTemplate& tmpl, const QString& name) {
    // The placeholder is matched without regard to case, so "%ORG_TITLE%" in the item start also
    // hides the Title line.
    const QString placeholder = QLatin1Char('%') + name + QLatin1Char('%');
    return tmpl.itemStart.contains(placeholder, Qt::CaseInsensitive) ||
           tmpl.itemEnd.contains(placeholder, Qt::CaseInsensitive);
}

void AppendVariableLines(QString& out, const COrgExportTemplate& tmpl, const COrgItem& item) {
    struct SFixed {
        const char* display;
        const char* name;
        // Marks values shown as percentages.
        bool percent;
    };
    static const SFixed fixed[] = {
        {"Title", "org_title", false},
        {"Note", "org_contents_plain_text", false},
        {"Priority", "org_priority", true},
        {"Completion", "org_completion", true},
    };
    for (const SFixed& entry : fixed) {
        const QString name = QString::fromLatin1(entry.name);
        if (ShownByTemplate(tmpl, name))
            continue;
        QString value = OrgTemplateValueText(item, name);
        if (value.isEmpty())
            continue;
        // For example, a priority of "50" is shown as "50%".
        if (entry.percent)
            value += QLatin1Char('%');
        // Fixed values show their display name ("Title", "Note"...) as %var_name%, not the
        // variable name.
        out += VariableLine(tmpl.itemVariables, QString::fromLatin1(entry.display), value);
    }
    const COrgVarSet& vars = item.Vars();
    // Item variables follow the fixed ones in the set's own order and use their own names.
    for (int i = 0; i < vars.GetCount(); ++i) {
        const QString& name = vars.GetNameAt(i);
        if (ShownByTemplate(tmpl, name))
            continue;
        const QString value = vars.GetAt(i).ToText();
        if (value.isEmpty())
            continue;
        out += VariableLine(tmpl.itemVariables, name, value);
    }
}
} // namespace

QString OrgTemplateValueText(const COrgItem& item, const QString& name) {
    return item.GetVariable(name).ToText();
}

QString OrgExpandTemplateText(const QString& text, const COrgItem& item) {
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('%'), pos);
        if (open < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        // The text between this "%" and the next one is taken as a variable name, whatever it
        // holds. "a %org_title% b" gives "a ", the escaped title, then " b".
        const qsizetype close = text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0) {
            out += QStringView(text).mid(open);
            break;
        }
        out += OrgHtmlEscape(OrgTemplateValueText(item, text.mid(open + 1, close - open - 1)));
        pos = close + 1;
    }
    return out;
}

QString OrgGenerateFromTemplate(const COrgExportTemplate& tmpl, const std::vector<const COrgItem*>& items) {
    QString out = tmpl.start;
    for (const COrgItem* item : items) {
        // Null entries of the list are skipped and produce no output.
        if (!item)
            continue;
        out += OrgExpandTemplateText(tmpl.itemStart, *item);
        if (!tmpl.itemVariables.isEmpty())
            AppendVariableLines(out, tmpl, *item);
        out += OrgExpandTemplateText(tmpl.itemEnd, *item);
    }
    out += tmpl.end;
    return out;
}
