# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a release build makes taktora_<version>_amd64.deb from
# what `cmake --install` puts in place. Library dependencies come from the binaries
# (dpkg-shlibdeps); what the program only loads at run time is listed here.

# Man pages, compressed as Debian wants them (-n: no time stamp, so builds are reproducible).
set(taktora_man_pages)
foreach(page taktora.1 taktora-render.1)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/data/man/${page} > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/man/${page}
    VERBATIM)
  list(APPEND taktora_man_pages ${compressed})
endforeach()

# The changelog's newest entry names the version being packaged; a stale one would label the
# package wrongly, so the configure step refuses it.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^taktora \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with an entry for ${PROJECT_VERSION}: "
                      "add one (and a <release> to data/org.taktora.Taktora.metainfo.xml)")
endif()
set(compressed_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${compressed_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${compressed_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(taktora_docs ALL DEPENDS ${taktora_man_pages} ${compressed_changelog})

install(FILES ${taktora_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${compressed_changelog}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/taktora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taktora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Taktora developers")
set(CPACK_PACKAGE_CONTACT "Taktora maintainers <maintainers@users.noreply.c-seed-de80bad1.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories made by the install step get 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "metronome and practice companion for guitar, bass and ukulele
Taktora is a practice companion: a sample-exact metronome from 20 to 400 BPM
with fifteen time signatures and eight subdivisions, a tempo trainer that
climbs from a start to a target tempo in whole-measure stages, a practice-time
log with statistics, and a reference-tone tuner, in twelve interface
languages.

taktora-render writes the program's clicks, count-ins, tuner tones and whole
trainer runs as WAV files from the command line.")
# dpkg-shlibdeps finds App in its private folder through the programs' $ORIGIN RUNPATH.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Loaded at run time, out of dpkg-shlibdeps' sight:
# - the QML modules the interface imports (QtQuick, Controls with the Material style, Layouts,
#   Shapes, Dialogs, whose non-native file dialog imports Qt.labs.folderlistmodel) and those
#   they load in turn (Templates, Window, WorkerScript); the X11 platform plugin comes with
#   libqt6gui6;
# - an OpenAL Soft back end (ALSA here; PulseAudio recommended below);
# - Noto Sans, the family the figures are set in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qtquick-dialogs, \
qml6-module-qt-labs-folderlistmodel, qml6-module-qtquick-window, \
qml6-module-qtqml-workerscript, libasound2 | libpulse0, fonts-noto-core")
# Sound through PulseAudio or PipeWire, Qt's own controls in the chosen language, Chinese,
# Japanese and Korean text, and Wayland without XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libpulse0, qt6-translations-l10n, fonts-noto-cjk, qt6-wayland")

include(CPack)
