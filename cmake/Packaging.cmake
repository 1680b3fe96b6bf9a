# What `make release` puts into the Debian package (CPack, its DEB generator): the six programs in
# /usr/bin, and under /usr/share/meteor-tools/ the example catalogues and data of examples/ (the
# demo that the README and `make demo` show, with the script that runs it), the README and the licence of the sky data built
# into the charts.  The dependencies are Debian's runtime packages of the libraries the programs
# link (dpkg-shlibdeps: libc6, libstdc++6, liberfa1, libhealpix-cxx3, ...).
include_guard(GLOBAL)

set(meteor_programs showerid magdist showerchart popindex zhr radiantmap)
install(TARGETS ${meteor_programs} RUNTIME DESTINATION bin)
set(meteor_share share/meteor-tools)
install(FILES examples/roje.tab examples/roje.kor examples/report.txt examples/magnitudes.txt
              examples/magdist_columns.txt
        DESTINATION ${meteor_share}/examples)
install(DIRECTORY examples/imo-working-list examples/imo-excerpt
        DESTINATION ${meteor_share}/examples)
install(PROGRAMS examples/run_demo.sh DESTINATION ${meteor_share}/examples)
install(FILES README.md data/sky/LICENSE-d3-celestial DESTINATION ${meteor_share})

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE meteor_deb_architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT meteor_deb_architecture)
  set(meteor_deb_architecture amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME meteor-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tools for visual meteor observers")
set(CPACK_PACKAGE_DESCRIPTION
    "showerid, magdist, showerchart, popindex, zhr and radiantmap: shower association, magnitude
distributions, sky charts, the population index, ZHR profiles from the IMO's CSV exports and
radiant maps, for the reports of visual meteor observers.")
set(CPACK_PACKAGE_CONTACT "meteor-tools developers <meteor-tools@localhost>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME meteor-tools_${PROJECT_VERSION}_${meteor_deb_architecture}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${meteor_deb_architecture})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
