# Writes the sky background of data/sky/ as C++ tables, so that the program carries its stars and
# constellation figures with it and reads no data file at run time.  Every row is checked here:
# a row that is not as expected stops the build with its line, instead of a chart that quietly
# lacks a star.
#
#   cmake -DSTARS=stars.csv -DLINES=constellation_lines.csv -DOUTPUT=sky_catalogue_data.cpp
#         -P embed_sky.cmake

set(faintest_magnitude 5.0)
set(number "-?[0-9]+(\\.[0-9]+)?")

function(check_range what value low high file line)
  if(value LESS low OR value GREATER high)
    message(FATAL_ERROR "${file}: ${what} ${value} out of ${low} to ${high} in \"${line}\"")
  endif()
endfunction()

function(read_rows file expected_header out_rows)
  file(STRINGS ${file} rows)
  list(POP_FRONT rows header)
  string(STRIP "${header}" header)
  if(NOT header STREQUAL expected_header)
    message(FATAL_ERROR "${file}: header \"${header}\", expected \"${expected_header}\"")
  endif()
  set(${out_rows} "${rows}" PARENT_SCOPE)
endfunction()

# ---- stars: hip,ra_deg,dec_deg,mag
read_rows(${STARS} "hip,ra_deg,dec_deg,mag" star_rows)
set(star_table "")
set(star_count 0)
foreach(row IN LISTS star_rows)
  string(STRIP "${row}" row)
  if(row STREQUAL "")
    continue()
  endif()
  if(NOT row MATCHES "^[0-9]+,(${number}),(${number}),(${number})$")
    message(FATAL_ERROR "${STARS}: not a star row: \"${row}\"")
  endif()
  set(ra ${CMAKE_MATCH_1})
  set(dec ${CMAKE_MATCH_3})
  set(mag ${CMAKE_MATCH_5})
  check_range("right ascension" ${ra} 0 360 ${STARS} "${row}")
  check_range("declination" ${dec} -90 90 ${STARS} "${row}")
  if(mag GREATER faintest_magnitude)
    continue()
  endif()
  string(APPEND star_table "    {${ra}, ${dec}, ${mag}},\n")
  math(EXPR star_count "${star_count} + 1")
endforeach()
if(star_count EQUAL 0)
  message(FATAL_ERROR "${STARS}: no star of magnitude ${faintest_magnitude} or brighter")
endif()

# ---- constellation figures: constellation,line,ra_deg,dec_deg; consecutive rows of one
# constellation and line number form one polyline.
read_rows(${LINES} "constellation,line,ra_deg,dec_deg" line_rows)
set(point_table "")
set(line_table "")
set(point_count 0)
set(line_count 0)
set(current_key "")
set(current_first 0)
set(current_length 0)
set(current_name "")
macro(close_line)
  if(current_length GREATER 0)
    if(current_length LESS 2)
      message(FATAL_ERROR "${LINES}: the line ${current_key} has a single point")
    endif()
    string(APPEND line_table "    {\"${current_name}\", {points + ${current_first}, ${current_length}}},\n")
    math(EXPR line_count "${line_count} + 1")
  endif()
endmacro()
foreach(row IN LISTS line_rows)
  string(STRIP "${row}" row)
  if(row STREQUAL "")
    continue()
  endif()
  if(NOT row MATCHES "^([A-Za-z]+),([0-9]+),(${number}),(${number})$")
    message(FATAL_ERROR "${LINES}: not a constellation line row: \"${row}\"")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(key "${CMAKE_MATCH_1},${CMAKE_MATCH_2}")
  set(ra ${CMAKE_MATCH_3})
  set(dec ${CMAKE_MATCH_5})
  check_range("right ascension" ${ra} 0 360 ${LINES} "${row}")
  check_range("declination" ${dec} -90 90 ${LINES} "${row}")
  if(NOT key STREQUAL current_key)
    close_line()
    set(current_key "${key}")
    set(current_name "${name}")
    set(current_first ${point_count})
    set(current_length 0)
  endif()
  string(APPEND point_table "    {${ra}, ${dec}},\n")
  math(EXPR point_count "${point_count} + 1")
  math(EXPR current_length "${current_length} + 1")
endforeach()
close_line()
if(line_count EQUAL 0)
  message(FATAL_ERROR "${LINES}: no constellation line")
endif()

set(text "// Generated from data/sky/ by common/skychart/embed_sky.cmake: do not edit.
// The star positions and magnitudes (Hipparcos) and the constellation figures come from the
// d3-celestial star map, Copyright (c) 2015, Olaf Frohn, BSD 3-clause licence (see
// data/sky/LICENSE-d3-celestial).
#include \"common/skychart/detail/sky_catalogue.hpp\"

namespace skychart {

namespace {

constexpr CatalogueStar stars[] = {
${star_table}};

constexpr SkyPoint points[] = {
${point_table}};

constexpr ConstellationLine lines[] = {
${line_table}};

}  // namespace

std::span<const CatalogueStar> catalogueStars() { return stars; }

std::span<const ConstellationLine> constellationLines() { return lines; }

}  // namespace skychart
")

# Written only when it changed, so that a fresh run does not rebuild the library.
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
