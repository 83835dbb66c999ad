/*
 * Finds where a body's RTF begins, after leading spaces, tabs and line ends, or returns -1.
 */
#include "richtext/rtf_tokenizer.h"

qsizetype OrgRtfStart(QByteArrayView body) {
    qsizetype start = 0;
    while (start < body.size() &&
           (body[start] == ' ' || body[start] == '\t' || body[start] == '\r' || body[start] == '\n'))
        ++start;
    return body.sliced(start).startsWith("{\\rtf") ? start : -1;
}
