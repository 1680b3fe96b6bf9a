/*
 * Writes the peaks of a map as CSV rows under a fixed header. The header and the appends for each
 * row must keep the same order of columns.
 */
#include "radiantmap/output/radiants_table.hpp"

#include <cmath>

#include "common/output/decimal_text.hpp"
#include "common/output/escape.hpp"
#include "radiantmap/output/number_text.hpp"

namespace radiantmap {

namespace {

using meteor_output::appendFixed;

// Writes its own leading comma, so a value that is not finite leaves an empty field and later
// columns stay in place.
void appendNumberField(std::string& out, double value, int decimals) {
  out += ',';
  if (std::isfinite(value)) appendFixed(out, value, decimals);
}

}  // namespace

void appendRadiantsHeader(std::string& out) {
  out += "map,solar_longitude,velocity,peak,ra,dec,excess,background,z,p_value,shower,"
         "shower_distance\n";
}

void appendRadiantRows(std::string& out, const RadiantMap& map) {
  for (const MapPeak& peak : map.peaks) {
    meteor_output::appendCsvField(out, map.name);
    appendNumberField(out, map.referenceLongitude, 3);
    out += ',';
    appendVelocity(out, peak.velocity);
    out += ',';
    meteor_output::appendInteger(out, peak.number);
    out += ',';
    appendRightAscension(out, peak.ra);
    appendNumberField(out, peak.dec, 1);
    appendNumberField(out, peak.excess, 1);
    appendNumberField(out, peak.background, 1);
    appendNumberField(out, peak.z, 2);
    appendNumberField(out, peak.pValue, 3);
    out += ',';
    meteor_output::appendCsvField(out, peak.shower);
    // Without a shower the distance means nothing, so its comma alone is written and the row still
    // has 12 fields.
    if (peak.shower.empty())
      out += ',';
    else
      appendNumberField(out, peak.showerDistance, 1);
    out += '\n';
  }
}

}  // namespace radiantmap
