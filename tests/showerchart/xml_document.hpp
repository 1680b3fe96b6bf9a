// Charts and pages read back by libxml2, as a browser's parser would read them: an SVG file
// must be well-formed XML (or a browser shows an error instead of the chart), a page is read
// by the HTML parser.  Queries by XPath, with the prefix "svg" for the SVG namespace.
#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace showerchart::charttest {

class XmlDocument {
 public:
  // Not well-formed XML gives a document that is not ok().
  static XmlDocument parseXml(std::string_view text) {
    return XmlDocument(xmlReadMemory(text.data(), static_cast<int>(text.size()), "chart.svg",
                                     nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  }

  static XmlDocument parseHtml(std::string_view text) {
    return XmlDocument(htmlReadMemory(text.data(), static_cast<int>(text.size()), "index.html",
                                      "UTF-8",
                                      HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
  }

  bool ok() const { return document_ != nullptr; }
  xmlDocPtr get() const { return document_.get(); }

  std::vector<xmlNodePtr> nodes(const std::string& xpath) const {
    std::vector<xmlNodePtr> found;
    if (!ok()) return found;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
        xmlXPathNewContext(document_.get()), xmlXPathFreeContext);
    xmlXPathRegisterNs(context.get(), reinterpret_cast<const xmlChar*>("svg"),
                       reinterpret_cast<const xmlChar*>("http://www.w3.org/2000/svg"));
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context.get()),
        xmlXPathFreeObject);
    if (!result || !result->nodesetval) return found;
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) found.push_back(result->nodesetval->nodeTab[i]);
    return found;
  }

 private:
  explicit XmlDocument(xmlDocPtr document) : document_(document, xmlFreeDoc) {}
  std::shared_ptr<xmlDoc> document_;
};

inline std::string attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "(none)";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

inline std::string textOf(xmlNodePtr node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

inline std::string nameOf(xmlNodePtr node) { return reinterpret_cast<const char*>(node->name); }

// The XPath test for a class among the words of @class.
inline std::string hasClass(const std::string& name) {
  return "contains(concat(' ', normalize-space(@class), ' '), ' " + name + " ')";
}

}  // namespace showerchart::charttest
