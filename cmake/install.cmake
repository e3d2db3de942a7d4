# What `cmake --install` puts where (GNU layout), and the Debian package CPack makes of it.
include(CMakePackageConfigHelpers)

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

install(TARGETS winplatform winplatform_qt kxdialog kxmidi EXPORT OrvialTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvial)
# The RtMidi devices: a module the platform library loads from its own folder on first use.
if(CMAKE_INSTALL_RPATH)
  set_target_properties(winplatform_rtmidi PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
install(TARGETS winplatform_rtmidi LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS orvialst orvorgel orvtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The libraries' headers include the platform's, so those go along; the test hands do not.
install(DIRECTORY midi/include/kxmidi dialogs/include/kxdialog platform/include/win
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvial
  PATTERN testing.h EXCLUDE)

# --- finding the libraries: pkg-config and find_package --------------------------------------
# The .pc files find their prefix from where they lie, so any --prefix at install time works.
file(RELATIVE_PATH orvial_pc_to_prefix ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
  ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" orvial_pc_to_prefix "${orvial_pc_to_prefix}")
foreach(pc orvial-platform orvial-platform-qt kxdialog kxmidi)
  configure_file(packaging/${pc}.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${pc}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

set(orvial_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Orvial)
install(EXPORT OrvialTargets NAMESPACE Orvial:: DESTINATION ${orvial_cmake_dir})
configure_package_config_file(packaging/OrvialConfig.cmake.in
  ${CMAKE_BINARY_DIR}/OrvialConfig.cmake INSTALL_DESTINATION ${orvial_cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/OrvialConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/OrvialConfig.cmake ${CMAKE_BINARY_DIR}/OrvialConfigVersion.cmake
  DESTINATION ${orvial_cmake_dir})

# --- desktop: menu entries, icons, file type, AppStream, man pages, completion ----------------
install(FILES data/desktop/de.orvial.SetUp.desktop data/desktop/de.orvial.Orgel.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/de.orvial.SetUp.metainfo.xml data/desktop/de.orvial.Orgel.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/desktop/de.orvial.SetUp.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${ORVIAL_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES data/orvtool.bash-completion RENAME orvtool
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Each page has one German source. It goes to the German section and, as there is no other
# language, to the default section too; compressed without a time stamp, as Debian wants.
find_program(ORVIAL_GZIP gzip REQUIRED)
set(orvial_man_pages)
foreach(page orvialst orvorgel orvtool)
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
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvial)

# --- the Debian package ----------------------------------------------------------------------
# Debian wants a changelog beside the copyright, compressed without a time stamp.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${ORVIAL_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS packaging/changelog
  VERBATIM)
add_custom_target(orvial_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvial)

set(ORVIAL_PACKAGE_CONTACT "Orvial <packaging@orvial.de>" CACHE STRING
  "Maintainer of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvial)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORVIAL_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "setup editor for GS synthesizers and the VAV-10 card")
set(CPACK_PACKAGE_DESCRIPTION "Orvial Set-Up keeps a list of part, drum, tuning, reverb and chorus
settings and sends them as GS System Exclusive and controller messages, or
saves them as MIDI and SysEx files. The package also holds the on-screen
keyboard Orvial Orgel, the command-line tool orvtool and the libraries kxmidi
and kxdialog with their headers.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialogs are laid out for the metrics of Arial, which Liberation Sans matches; orvtool render
# binds libfluidsynth when it first makes sound (dpkg-shlibdeps cannot see that) and plays the
# Debian SoundFonts; a JACK server and a software synthesizer let the programs be heard live.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-liberation, libfluidsynth3, fluid-soundfont-gm, fluid-soundfont-gs")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2, fluidsynth, fluid-soundfont-gm")
# dpkg-shlibdeps must find the package's own libraries in the staging tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
# The shlibs file names this package for each library; the ldconfig trigger replaces the
# maintainer scripts CPack would write for that.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
configure_file(packaging/shlibs.in ${CMAKE_BINARY_DIR}/debian-control/shlibs @ONLY)
configure_file(packaging/triggers ${CMAKE_BINARY_DIR}/debian-control/triggers COPYONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_BINARY_DIR}/debian-control/shlibs ${CMAKE_BINARY_DIR}/debian-control/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
