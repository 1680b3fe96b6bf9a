/*
 * Gathers the index page in html_ and hands it to page_ after each night, while the painters draw
 * the charts; finish must follow the last night.
 */
#include "showerchart/chart_files.hpp"

#include <cstdio>

#include "showerchart/index_page.hpp"

namespace showerchart {

std::string chartFileName(std::int32_t night) {
  char name[32];
  // Three digits are a minimum: night 1000 gives night-1000.svg.
  std::snprintf(name, sizeof name, "night-%03d.svg", static_cast<int>(night));
  return name;
}

ChartFiles::ChartFiles(std::filesystem::path folder, meteor_output::ReplacedFile& page,
                       unsigned threads)
    : page_(page), painters_(std::move(folder), threads) {
  beginIndexPage(html_);
}

void ChartFiles::nightEnded(const Night& night, bool hasChart) {
  // Stays empty for a night without a chart, and the page receives it so.
  std::string chartFile;
  if (hasChart) {
    chartFile = chartFileName(night.ordinal);
    painters_.paint(night, chartFile);
  }
  addIndexNight(html_, night, chartFile);
  handOver(page_, html_);
}

void ChartFiles::finish(const ChartTotals& totals) {
  painters_.finish();
  finishIndexPage(html_, totals);
  handOver(page_, html_);
}

}  // namespace showerchart
