// In a real browser: headless Chromium renders an index.html with a night chart, written by the
// chart and page writers, and the screenshot must show the radiant markers and a trail where
// the projection puts them, and not at their mirror images (east is to the left).  Skipped,
// with a message, only where Chromium is not installed.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/skychart/skychart.hpp"
#include "showerchart/index_page.hpp"
#include "showerchart/night_chart.hpp"
#include "showerchart/night_chart_layout.hpp"
#include "tests/showerchart/test_nights.hpp"

namespace showerchart {
namespace {

namespace fs = std::filesystem;
using charttest::offset;

// The screenshot is taken at two device pixels per CSS pixel, so that a trail of 1.5 pixels,
// shown smaller in the page, still covers whole device pixels.
constexpr int deviceScale = 2;
constexpr int windowWidth = 1100, windowHeight = 1400;
constexpr auto chromiumTimeLimit = std::chrono::seconds(90);

std::optional<fs::path> findChromium() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    for (const char* name : {"chromium", "chromium-browser"}) {
      const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

Rgb rgbOf(std::string_view hex) {
  const auto channel = [&](std::size_t at) { return std::stoi(std::string(hex.substr(at, 2)), nullptr, 16); };
  return {channel(1), channel(3), channel(5)};
}

double distance(Rgb a, Rgb b) { return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b); }

struct Screenshot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

std::optional<Screenshot> readPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Screenshot shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) return std::nullopt;
  return shot;
}

// Runs Chromium; false (with the reason) when it fails or takes too long.
bool runChromium(const fs::path& chromium, const std::vector<std::string>& arguments,
                 const fs::path& log, std::string& reason) {
  std::vector<char*> argv;
  std::vector<std::string> all{chromium.string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    reason = "fork failed";
    return false;
  }
  if (child == 0) {
    std::FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (out != nullptr) dup2(fileno(stdout), fileno(stderr));
    execv(argv[0], argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + chromiumTimeLimit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      reason = "chromium took longer than the time limit";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    reason = "chromium ended with status " + std::to_string(status);
    return false;
  }
  return true;
}

// Where the chart's own pixels land in the screenshot: found from the sky disc, whose ring
// below the horizon has a colour nothing else on the page has.
struct Placement {
  double scale = 0.0;             // screenshot pixels per chart pixel
  double originX = 0.0, originY = 0.0;
  bool found = false;
};

Placement findChart(const Screenshot& shot, const skychart::SkyChartFrame& sky) {
  const Rgb below = rgbOf("#e9e4d8");
  const int width = shot.width, height = shot.height;
  std::vector<unsigned char> ring(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ring[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          distance(shot.at(x, y), below) <= 3.0;
  const auto isRing = [&](int x, int y) {
    return ring[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
  };
  // The edges of text drawn on the paper can take the ring's colour pixel by pixel; the ring
  // shows it in long runs: rows of it give the top and bottom, columns the left and right.
  constexpr int longRun = 12;
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0, run = 0; x < width; ++x) {
      run = isRing(x, y) ? run + 1 : 0;
      if (run < longRun) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  for (int x = 0; x < width; ++x)
    for (int y = 0, run = 0; y < height; ++y) {
      run = isRing(x, y) ? run + 1 : 0;
      if (run < longRun) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  Placement placement;
  if (right < 0 || bottom < 0) return placement;
  placement.found = true;
  // The disc is drawn with an edge line over its rim: the fill reaches a pixel short of it.
  placement.scale = (right - left + 2.0) / (2.0 * sky.skyRadius);
  placement.originX = (left + right + 1) / 2.0 - placement.scale * sky.centre.x;
  placement.originY = (top + bottom + 1) / 2.0 - placement.scale * sky.centre.y;
  // A disc, not some other shape: as high as it is wide.
  placement.found = std::abs((bottom - top) - (right - left)) <= 3;
  return placement;
}

// The colour nearest to `expected` within `radius` screenshot pixels of chart point `p`.
double nearestColour(const Screenshot& shot, const Placement& placement, skychart::PixelPoint p,
                     Rgb expected, int radius) {
  const int cx = static_cast<int>(std::lround(placement.originX + placement.scale * p.x - 0.5));
  const int cy = static_cast<int>(std::lround(placement.originY + placement.scale * p.y - 0.5));
  double best = 1e9;
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x)
      if (x >= 0 && y >= 0 && x < shot.width && y < shot.height)
        best = std::min(best, distance(shot.at(x, y), expected));
  return best;
}

skychart::PixelPoint mirrored(skychart::PixelPoint p, const skychart::SkyChartFrame& sky) { return {2.0 * sky.centre.x - p.x, p.y}; }

TEST(Browser, ShowsRadiantsAndTrailsWhereTheProjectionPutsThem) {
  const std::optional<fs::path> chromium = findChromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed: the browser test is skipped";

  // A night at 50 degrees north: PER north-east of the zenith, CAP south-west, a Perseid
  // flying away from its radiant, a sporadic meteor.
  Night night = charttest::emptyNight("Browser test night", 300.0, 50.0);
  const sphere::Vector3 zenith = charttest::direction(300.0, 50.0);
  const sphere::Vector3 per = offset(zenith, 60.0, 35.0);
  const sphere::Vector3 cap = offset(zenith, 230.0, 40.0);
  charttest::addRadiant(night, "PER", charttest::raOf(per), charttest::decOf(per), 20.0);
  charttest::addRadiant(night, "CAP", charttest::raOf(cap), charttest::decOf(cap), 30.0);
  const sphere::Vector3 begin = offset(per, 200.0, 10.0), end = offset(per, 200.0, 24.0);
  charttest::addMeteor(night, charttest::raOf(begin), charttest::decOf(begin), charttest::raOf(end),
                     charttest::decOf(end), ChartOutcome::Shower, {0});
  const sphere::Vector3 sporadicBegin = offset(zenith, 300.0, 20.0);
  const sphere::Vector3 sporadicEnd = offset(sporadicBegin, 0.0, 12.0);
  charttest::addMeteor(night, charttest::raOf(sporadicBegin), charttest::decOf(sporadicBegin),
                     charttest::raOf(sporadicEnd), charttest::decOf(sporadicEnd), ChartOutcome::Sporadic);

  char pattern[] = "/tmp/showerchart-browser-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  {
    std::string svg;
    writeNightChart(night, svg);
    std::ofstream(folder / "night-001.svg", std::ios::binary) << svg;
    std::string page;
    beginIndexPage(page);
    addIndexNight(page, night, "night-001.svg");
    ChartTotals totals;
    totals.nights = 1;
    finishIndexPage(page, totals);
    std::ofstream(folder / "index.html", std::ios::binary) << page;
  }

  const fs::path screenshot = folder / "screenshot.png";
  std::vector<std::string> arguments{
      "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--hide-scrollbars",
      "--user-data-dir=" + (folder / "profile").string(),
      "--force-device-scale-factor=" + std::to_string(deviceScale),
      "--screenshot=" + screenshot.string(),
      "--window-size=" + std::to_string(windowWidth) + "," + std::to_string(windowHeight),
      "file://" + (folder / "index.html").string()};
  if (geteuid() == 0) arguments.insert(arguments.begin() + 1, "--no-sandbox");
  std::string reason;
  ASSERT_TRUE(runChromium(*chromium, arguments, folder / "chromium.log", reason))
      << reason << " (see " << folder << ")";
  const std::optional<Screenshot> shot = readPng(screenshot);
  ASSERT_TRUE(shot) << "no readable screenshot in " << folder;
  EXPECT_EQ(shot->width, windowWidth * deviceScale);

  const NightChartLayout layout = nightChartLayout(night);
  const skychart::SkyChartFrame& sky = layout.sky;
  const Placement placement = findChart(*shot, sky);
  ASSERT_TRUE(placement.found) << "no chart in the screenshot " << screenshot;
  // The page shows the chart within its column (or at its own size): some 0.5 to 2 screenshot
  // pixels to a chart pixel.
  EXPECT_GT(placement.scale, 0.5);
  EXPECT_LT(placement.scale, 2.0 + 1e-9);

  struct Mark {
    const char* what;
    sphere::Vector3 direction;
    std::string_view colour;
    int radius;  // screenshot pixels searched around the computed place
  };
  const Mark marks[] = {
      {"PER marker", night.radiants[0].direction, night.radiants[0].colour, 1},
      {"CAP marker", night.radiants[1].direction, night.radiants[1].colour, 1},
      {"Perseid trail, middle", offset(per, 200.0, 17.0), night.radiants[0].colour, 2},
      {"sporadic trail, middle", offset(sporadicBegin, 0.0, 6.0), meteor_output::noShowerColour, 2},
  };
  for (const Mark& mark : marks) {
    SCOPED_TRACE(mark.what);
    const std::optional<skychart::PixelPoint> at = skychart::toPixels(sky, mark.direction);
    ASSERT_TRUE(at);
    EXPECT_LT(nearestColour(*shot, placement, *at, rgbOf(mark.colour), mark.radius), 40.0)
        << "at chart pixel " << at->x << ", " << at->y << " in " << screenshot;
    // Not at the mirror image: the chart is not flipped east for west.
    EXPECT_GT(nearestColour(*shot, placement, mirrored(*at, sky), rgbOf(mark.colour), mark.radius), 80.0)
        << "mirror of chart pixel " << at->x << ", " << at->y << " in " << screenshot;
  }

  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
}  // namespace showerchart
