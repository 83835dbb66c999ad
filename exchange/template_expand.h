#pragma once
// Filling a template with items: placeholders ("%" + variable name + "%") replaced by the
// item's values, and one variable line per value the template does not show already.

#include <QString>
#include <vector>

class COrgExportTemplate;
class COrgItem;

// The display text of an item's variable as templates show it (booleans "true"/"false"); empty
// when the item lacks it.
QString OrgTemplateValueText(const COrgItem& item, const QString& name);

// Replaces every placeholder of text with the item's value, escaped for HTML. A "%" without a
// closing one is copied with the rest of the text.
QString OrgExpandTemplateText(const QString& text, const COrgItem& item);

// The whole output: sStart, then per item its start, its variable lines and its end, then sEnd.
QString OrgGenerateFromTemplate(const COrgExportTemplate& tmpl, const std::vector<const COrgItem*>& items);
