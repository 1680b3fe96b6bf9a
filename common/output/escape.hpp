// Escaping of outside text (labels, site names, shower codes, title lines) for the formats the
// programs write: XML (SVG and HTML pages) and CSV.  The texts are expected as UTF-8 already
// (see text_encoding.hpp); escaping never lets a text become markup or split a CSV field.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace meteor_output {

// Appends `text` with & < > " ' written as character references, so that it can stand both in
// element content and in an attribute value.  Control characters (the C0 controls other than
// tab, line feed and carriage return, DEL, the C1 controls U+0080 to U+009F: a NUL in a night
// label), U+FFFE, U+FFFF and bytes that are not UTF-8 are written as U+FFFD, the replacement
// character.
void appendXmlEscaped(std::string& out, std::string_view text);

// Appends one CSV field (RFC 4180): as it stands, or, when it holds a comma, a quote, a line
// feed or a carriage return, between quotes with every quote doubled.  Control characters and
// bytes that are not UTF-8 become U+FFFD as in appendXmlEscaped: the file stays UTF-8 text.
void appendCsvField(std::string& out, std::string_view field);

// Appends the fields as one CSV record, separated by commas and ended by a line feed.
void appendCsvRecord(std::string& out, std::initializer_list<std::string_view> fields);

}  // namespace meteor_output
