#include "showerchart/chart_files.hpp"

#include <cstdio>

#include "showerchart/index_page.hpp"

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

ChartFiles::ChartFiles(std::filesystem::path folder, meteor_output::ReplacedFile& page,
                       unsigned workers)
    : page_(page), painters_(std::move(folder), workers) {
  beginIndexPage(html_);
}

void ChartFiles::nightEnded(const Night& night, bool hasChart) {
  std::string chartFile;
  if (hasChart) {
    chartFile = chartFileName(night.ordinal);
    painters_.paint(night, chartFile);
  }
  addIndexNight(html_, night, chartFile);
  flushPage(false);
}

void ChartFiles::finish(const ChartTotals& totals) {
  painters_.finish();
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
