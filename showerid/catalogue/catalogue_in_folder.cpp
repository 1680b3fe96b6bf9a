/*
 * Reads a catalogue from a chosen folder by building both paths, probing the files and then
 * running readCatalogue with a message sink that holds its lines back. An empty optional means
 * success; a string is the fault.
 */
#include "showerid/catalogue/catalogue_in_folder.hpp"

#include <string_view>
#include <vector>

#include "common/platform/files.hpp"
#include "common/platform/paths.hpp"

namespace showerid {

namespace {

// A valid catalogue's lines (" Inicializace dat roju" ...) would only clutter a charting
// program's console; they are shown when they explain a fault.
class KeptMessages final : public CatalogueMessages {
 public:
  // Copies the text, because reportShower passes a view of a local string that is gone before the
  // lines are printed.
  void message(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

std::string inFolder(const std::string& folder, const std::string& name) {
  // Only these two spellings keep the bare name; "./" is still joined.
  if (folder.empty() || folder == ".") return name;
  return platform::utf8FromPath(platform::pathFromUtf8(folder) / name);
}

}  // namespace

CatalogueFiles catalogueFilesIn(const std::string& folder) {
  CatalogueFiles files;
  // Makes openCatalogueFile report an absent file as a read error, not as incomplete data.
  files.missingAsEmpty = false;
  files.showerFile = inFolder(folder, files.showerFile);
  files.correctionFile = inFolder(folder, files.correctionFile);
  return files;
}

std::optional<std::string> readCatalogueQuietly(Catalogue& catalogue, const CatalogueFiles& files,
                                                std::ostream& faultLines) {
  KeptMessages messages;
  // The loader fills `catalogue` in place, so after a fault it may be partly overwritten.
  if (readCatalogue(catalogue, files, messages)) return std::nullopt;
  for (const std::string& line : messages.lines) faultLines << line << '\n';
  return "the shower catalogue (" + files.showerFile + ", " + files.correctionFile + ") is faulty";
}

std::optional<std::string> readCatalogueIn(const std::string& folder, Catalogue& catalogue,
                                           std::ostream& faultLines) {
  const CatalogueFiles files = catalogueFilesIn(folder);
  // Stops at the first unreadable file, before `catalogue` is touched.
  for (const std::string& file : {files.showerFile, files.correctionFile})
    if (const std::string cause = platform::unreadableCause(file); !cause.empty())
      return "cannot read " + file + ": " + cause;
  return readCatalogueQuietly(catalogue, files, faultLines);
}

}  // namespace showerid
