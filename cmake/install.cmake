# What `cmake --install` puts where (GNU layout), and the Debian packages CPack makes of it.
include(CMakePackageConfigHelpers)

# Each install rule names the package it goes to, split as Debian splits a library's source: a
# run-time package per library, named after its SONAME; one -dev package with the headers, the
# .so links, the pkg-config and CMake files; the programs' package with everything else.
# A rule that names none goes to the programs (CMakeLists.txt sets that before any folder).
set(orvial_library_components platform platform_qt kxdialog kxmidi)

# --- libraries -------------------------------------------------------------------------------
# The platform's file is named after the product: "libwinplatform" would be a poor name among
# a system's libraries.
set_target_properties(winplatform PROPERTIES OUTPUT_NAME orvialplatform)
set_target_properties(winplatform_qt PROPERTIES OUTPUT_NAME orvialplatform-qt)
foreach(lib winplatform winplatform_qt kxdialog kxmidi)
  set_target_properties(${lib} PROPERTIES VERSION ${PROJECT_VERSION}.0 SOVERSION 1)
  # They find each other in the folder they share.
  if(CMAKE_INSTALL_RPATH)
    set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
endforeach()

# The Qt back-end is exported under a name of its own: Orvial::winplatform_qt, made in
# OrvialConfig.cmake, links it outside --as-needed (as the .pc file does), since a program names
# none of its symbols and would otherwise run headless.
set_target_properties(winplatform_qt PROPERTIES EXPORT_NAME winplatform_qt_library)
foreach(lib winplatform winplatform_qt kxdialog kxmidi)
  string(REPLACE winplatform platform component ${lib})
  install(TARGETS ${lib} EXPORT OrvialTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component} NAMELINK_COMPONENT dev
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvial)
endforeach()
# The device tiers, the RtMidi devices and the sound module's: modules without a SONAME, which
# only the platform library loads, from the product's own folder below the libraries
# (platform/midi/rtmidi_loader.cpp, synth_loader.cpp).
if(CMAKE_INSTALL_RPATH)
  set_target_properties(winplatform_rtmidi orvialsynth_device
                        PROPERTIES INSTALL_RPATH "$ORIGIN/..")
endif()
install(TARGETS winplatform_rtmidi orvialsynth_device
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${ORVIAL_MODULE_FOLDER} COMPONENT platform)
install(TARGETS orvialst orvorgel orvtool orvklang RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT programs)

# The libraries' headers include the platform's, so those go along; the test hands do not.
install(DIRECTORY midi/include/kxmidi dialogs/include/kxdialog platform/include/win
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvial COMPONENT dev
  PATTERN testing.h EXCLUDE)

# --- finding the libraries: pkg-config and find_package --------------------------------------
# The .pc files find their prefix from where they lie, so any --prefix at install time works.
file(RELATIVE_PATH orvial_pc_to_prefix ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
  ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" orvial_pc_to_prefix "${orvial_pc_to_prefix}")
foreach(pc orvial-platform orvial-platform-qt kxdialog kxmidi)
  configure_file(packaging/${pc}.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${pc}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endforeach()

set(orvial_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Orvial)
install(EXPORT OrvialTargets NAMESPACE Orvial:: DESTINATION ${orvial_cmake_dir} COMPONENT dev)
configure_package_config_file(packaging/OrvialConfig.cmake.in
  ${CMAKE_BINARY_DIR}/OrvialConfig.cmake INSTALL_DESTINATION ${orvial_cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/OrvialConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/OrvialConfig.cmake ${CMAKE_BINARY_DIR}/OrvialConfigVersion.cmake
  DESTINATION ${orvial_cmake_dir} COMPONENT dev)

# --- desktop: menu entries, icons, file type, AppStream, man pages, completion ----------------
install(FILES data/desktop/de.orvial.SetUp.desktop data/desktop/de.orvial.Orgel.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/de.orvial.SetUp.metainfo.xml data/desktop/de.orvial.Orgel.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# A settings file is "KX", a count of at most 82 records and the records. For each count the
# magic looks at the last record: its kind is 100..105 (64H..67H, 68H..69H) and its last byte is
# there (any value: the two halves of the top bit), so a file that merely begins with "KX" is no
# settings file.
set(orvial_mime_counts "")
foreach(count RANGE 1 82)
  math(EXPR kind "4 + 34 * (${count} - 1)")
  math(EXPR last "4 + 34 * ${count} - 1")
  string(APPEND orvial_mime_counts "        <match type=\"little16\" offset=\"2\" value=\"${count}\">\n")
  foreach(kinds "0x64\" mask=\"0xfffc" "0x68\" mask=\"0xfffe")
    string(APPEND orvial_mime_counts
      "          <match type=\"little16\" offset=\"${kind}\" value=\"${kinds}\">\n"
      "            <match type=\"byte\" offset=\"${last}\" value=\"0\" mask=\"0x80\"/>\n"
      "            <match type=\"byte\" offset=\"${last}\" value=\"0x80\" mask=\"0x80\"/>\n"
      "          </match>\n")
  endforeach()
  string(APPEND orvial_mime_counts "        </match>\n")
endforeach()
configure_file(data/desktop/de.orvial.SetUp.xml.in ${CMAKE_BINARY_DIR}/mime/de.orvial.SetUp.xml
  @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/mime/de.orvial.SetUp.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${ORVIAL_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES data/orvtool.bash-completion RENAME orvtool
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Each page has one German source. It goes to the German section and, as there is no other
# language, to the default section too; compressed without a time stamp, as Debian wants.
find_program(ORVIAL_GZIP gzip REQUIRED)
set(orvial_man_pages)
foreach(page orvialst orvorgel orvtool orvklang)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${ORVIAL_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/data/man/${page}.1 > ${gz}
    DEPENDS data/man/${page}.1
    VERBATIM)
  list(APPEND orvial_man_pages ${gz})
endforeach()
add_custom_target(orvial_man_pages ALL DEPENDS ${orvial_man_pages})
install(FILES ${orvial_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${orvial_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvial)
# The sample set-ups the manual pages and the README name.
install(FILES examples/setups/lied.orv examples/setups/schlagzeug.orv examples/setups/stimmung.orv
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvial/examples)

# --- the Debian package ----------------------------------------------------------------------
# Debian wants a changelog beside the copyright, compressed without a time stamp.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${ORVIAL_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS packaging/changelog
  VERBATIM)
add_custom_target(orvial_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)

# The packages, by component: name, section, summary, what each needs of the others.
set(orvial_platform_package liborvialplatform1)
set(orvial_platform_library liborvialplatform)
set(orvial_platform_summary "Orvial platform layer: windows, messages, files and MIDI ports")
set(orvial_platform_depends "")
set(orvial_platform_qt_package liborvialplatform-qt1)
set(orvial_platform_qt_library liborvialplatform-qt)
set(orvial_platform_qt_summary "Orvial platform layer: the Qt back-end for programs with windows")
set(orvial_platform_qt_depends platform)
set(orvial_kxdialog_package libkxdialog1)
set(orvial_kxdialog_library libkxdialog)
set(orvial_kxdialog_summary "KXDIALOG: info box, file and directory dialogs, program launcher")
set(orvial_kxdialog_depends platform)
set(orvial_kxmidi_package libkxmidi1)
set(orvial_kxmidi_library libkxmidi)
set(orvial_kxmidi_summary "KXMIDI: MIDI devices, sending and the on-screen keyboard")
set(orvial_kxmidi_depends kxdialog platform)
set(orvial_dev_package liborvial-dev)
set(orvial_dev_summary "headers and link files of the Orvial libraries KXMIDI and KXDIALOG")
set(orvial_dev_depends ${orvial_library_components})
set(orvial_programs_package orvial)
set(orvial_programs_summary "setup editor for GS synthesizers and the VAV-10 card")
set(orvial_programs_depends ${orvial_library_components})

# Every package carries the copyright and the changelog in its own doc folder, as Debian wants.
foreach(component ${orvial_library_components} dev programs)
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${orvial_${component}_package}
    COMPONENT ${component})
endforeach()

set(ORVIAL_PACKAGE_CONTACT "Orvial <packaging@orvial.de>" CACHE STRING
  "Maintainer of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvial)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORVIAL_PACKAGE_CONTACT})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${orvial_library_components} dev programs)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE orvial)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps must find the product's own libraries in the build tree; what the packages
# need of each other comes from the components' dependencies, each on the same version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
# The shlibs files are written here, one per library package; the ldconfig trigger does what
# the maintainer scripts CPack would write for that did.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack writes postinst and postrm calling ldconfig for any package with a shared object under
# /usr/lib, whatever its control files say; they are taken out of the built packages again.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/drop_ldconfig_scripts.cmake)

foreach(component ${orvial_library_components})
  string(TOUPPER ${component} c)
  set(package ${orvial_${component}_package})
  set(library ${orvial_${component}_library})
  configure_file(packaging/shlibs.in ${CMAKE_BINARY_DIR}/debian-control/${package}/shlibs @ONLY)
  configure_file(packaging/triggers ${CMAKE_BINARY_DIR}/debian-control/${package}/triggers
    COPYONLY)
  set(CPACK_DEBIAN_${c}_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/debian-control/${package}/shlibs
    ${CMAKE_BINARY_DIR}/debian-control/${package}/triggers)
  set(CPACK_DEBIAN_${c}_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_${c}_DESCRIPTION "${orvial_${component}_summary}
This package holds the shared library ${library} of Orvial,
the set-up editor for GS synthesizers and the VAV-10 card.")
endforeach()
string(APPEND CPACK_DEBIAN_PLATFORM_DESCRIPTION "
It also holds the module that finds and opens MIDI ports through RtMidi,
ALSA and JACK, which the library loads when a program first asks for one,
and the software sound module's device, which plays through libfluidsynth.")
# That device binds libfluidsynth only when it is first opened, so dpkg-shlibdeps cannot see it.
# Recommended, not required: without it every other device works and the module's open says
# which package to install, while a system without sound (orvtool on a server) is spared the
# audio libraries fluidsynth brings. 2.2 is the oldest whose functions the module binds. Its
# PulseAudio stream binds libpulse-simple the same way (without it the module plays over ALSA).
set(CPACK_DEBIAN_PLATFORM_PACKAGE_RECOMMENDS "libfluidsynth3 (>= 2.2.0), libpulse0")

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "${orvial_dev_summary}
The headers, the .so links, the pkg-config files (kxmidi, kxdialog,
orvial-platform, orvial-platform-qt) and the CMake package Orvial for
building programs against the libraries of Orvial.")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "${orvial_programs_summary}
Orvial Set-Up keeps a list of part, drum, tuning, reverb and chorus
settings and sends them as GS System Exclusive and controller messages, or
saves them as MIDI and SysEx files. The package also holds the on-screen
keyboard Orvial Orgel and the command-line tool orvtool.")
# The windows need one of Qt's platform plugins, which the binaries do not name. The dialogs are
# laid out for the metrics of Arial, which Liberation Sans matches; orvtool render and orvklang
# bind libfluidsynth when they first make sound (dpkg-shlibdeps cannot see that) and play the
# Debian SoundFonts; a JACK server and a software synthesizer let the programs be heard live.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS
  "fonts-liberation, libfluidsynth3, fluid-soundfont-gm, fluid-soundfont-gs")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SUGGESTS "jackd2, fluidsynth, fluid-soundfont-gm")

include(CPackComponent)
foreach(component ${orvial_library_components} dev programs)
  cpack_add_component(${component} DEPENDS ${orvial_${component}_depends})
  string(TOUPPER ${component} c)
  set(CPACK_DEBIAN_${c}_PACKAGE_NAME ${orvial_${component}_package})
endforeach()
include(CPack)
