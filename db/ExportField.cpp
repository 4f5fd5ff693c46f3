/*
 * Escapes one value so that its line breaks cannot split an export line.
 */
#include "db/ExportField.h"

std::string FormatExportField(const std::string& value) {
    std::string field;
    field.reserve(value.size() + 2);
    // The value a"b followed by LF comes out as "a""b\n", with the last two characters a backslash
    // and n.
    field += '"';
    for (char c : value) {
        switch (c) {
            case '"':
                field += "\"\"";
                break;
            case '\r':
                field += "\\r";
                break;
            case '\n':
                field += "\\n";
                break;
            default:
                field += c;
                break;
        }
    }
    field += '"';
    return field;
}
