#include "showerchart/chart_files.hpp"

#include <cstdio>

#include "showerchart/index_page.hpp"
#include "showerchart/night_chart.hpp"

namespace showerchart {

namespace {

// The page is handed to its file in pieces of about this size.
constexpr std::size_t pageBufferSize = 1 << 16;

}  // namespace

std::string chartFileName(std::int32_t night) {
  char name[32];
  std::snprintf(name, sizeof name, "night-%03d.svg", static_cast<int>(night));
  return name;
}

ChartFiles::ChartFiles(std::filesystem::path folder, meteor_output::ReplacedFile& page)
    : folder_(std::move(folder)), page_(page) {
  beginIndexPage(html_);
}

void ChartFiles::nightEnded(const Night& night, bool hasChart) {
  std::string chartFile;
  if (hasChart) {
    chartFile = chartFileName(night.ordinal);
    svg_.clear();
    writeNightChart(night, svg_);
    meteor_output::ReplacedFile chart(folder_ / chartFile);
    chart.write(svg_);
    if (!chart.commit()) throw OutputFault("cannot write " + chart.error());
  }
  addIndexNight(html_, night, chartFile);
  flushPage(false);
}

void ChartFiles::finish(const ChartTotals& totals) {
  finishIndexPage(html_, totals);
  flushPage(true);
}

void ChartFiles::flushPage(bool always) {
  if (!always && html_.size() < pageBufferSize) return;
  page_.write(html_);
  html_.clear();
  if (page_.failed()) throw OutputFault("cannot write " + page_.error());
}

}  // namespace showerchart
