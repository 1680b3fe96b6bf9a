/*
 * Builds the front part of an HTML page by appending to one string: the head, style sheet and main
 * heading first, then a heading for a night with the start of the paragraph below it. The body and
 * that paragraph are left open, so the caller appends the remaining content and the closing tags.
 */
#include "common/output/index_page.hpp"

#include "common/output/decimal_text.hpp"
#include "common/output/escape.hpp"

namespace meteor_output {

// `title` and `moreStyle` are copied as they stand, so they must already be valid HTML and CSS.
void appendIndexPageStart(std::string& out, std::string_view title, std::int32_t maxWidth,
                          std::string_view moreStyle) {
  out +=
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>";
  out += title;
  out +=
      "</title>\n"
      "<style>\n"
      "body{font-family:'DejaVu Sans',Verdana,sans-serif;margin:24px auto;max-width:";
  appendInteger(out, maxWidth);
  out +=
      "px;"
      "color:#1b1b1b;background:#fff}\n"
      "h1{font-size:1.6em}h2{font-size:1.25em;margin:0 0 4px}\n"
      "section{border-top:1px solid #bbb;padding:16px 0}\n"
      ".site{color:#444;margin:0 0 10px}\n"
      ".chart{display:block;max-width:100%;height:auto}\n"
      "table{border-collapse:collapse;margin-top:10px}\n"
      "td,th{padding:2px 12px 2px 4px;text-align:left}th{border-bottom:1px solid #999}\n";
  // Comes after the shared rules, so at equal specificity the page's own rule wins.
  out += moreStyle;
  out += "</style>\n</head>\n<body>\n<h1>";
  out += title;
  out += "</h1>\n";
}

void appendNightHeading(std::string& out, std::int32_t ordinal, std::string_view label,
                        std::string_view eveningDate, std::string_view locality) {
  out += "<h2>Night ";
  appendInteger(out, ordinal);
  out += ": ";
  appendXmlEscaped(out, label);
  out += "</h2>\n<p class=\"site\">";
  if (!eveningDate.empty()) {
    out += "evening of ";
    out += eveningDate;
  } else {
    out += "no valid date";
  }
  out += " &middot; ";
  appendXmlEscaped(out, locality);
  out += " &middot; ";
}

}  // namespace meteor_output
