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

# Who answers for the package: the Maintainer field, the changelog's trailer lines and the
# copyright file's Upstream-Contact all read it. A neutral placeholder until the project has an
# address of its own; a packager sets theirs with -DTAKTORA_MAINTAINER="Name <address>".
set(TAKTORA_MAINTAINER "Taktora developers <taktora@example.org>"
    CACHE STRING "Maintainer of the Debian package, as Name <address>")

# The changelog's newest entry and the AppStream metadata's newest release name the version
# being packaged; a stale one would label the package wrongly, so the configure step refuses it.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog.in changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^taktora \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.in does not start with an entry for "
                      "${PROJECT_VERSION}: add one (and a <release> to "
                      "data/org.taktora.Taktora.metainfo.xml)")
endif()
file(STRINGS ${CMAKE_SOURCE_DIR}/data/org.taktora.Taktora.metainfo.xml metainfo_release
     REGEX "<release " LIMIT_COUNT 1)
if(NOT metainfo_release MATCHES "version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "data/org.taktora.Taktora.metainfo.xml does not list ${PROJECT_VERSION} "
                      "as its newest <release>: add it, with its date and notes")
endif()
# A release added there later configures again (configure_file() watches the templates).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/data/org.taktora.Taktora.metainfo.xml)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
set(compressed_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${compressed_changelog}
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${compressed_changelog}
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(taktora_docs ALL DEPENDS ${taktora_man_pages} ${compressed_changelog})

install(FILES ${taktora_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${compressed_changelog}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/taktora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taktora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Taktora developers")
set(CPACK_PACKAGE_CONTACT "${TAKTORA_MAINTAINER}")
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
Taktora is a practice companion for guitarists, bassists and ukulele players:
 * a sample-exact metronome from 20 to 400 BPM with an LED tempo dial,
   fifteen time signatures, eight subdivisions, four levels per beat
   (accented, normal, soft, muted), a count-in and tap tempo;
 * a tempo trainer that climbs from a start to a target tempo in
   whole-measure stages;
 * practice tools: gap training, random mute and a stop timer;
 * a practice log with statistics (day, week, month, streak, a year chart)
   and CSV export;
 * a tuner for guitar, bass and ukulele that plays reference tones and
   listens to the instrument through the microphone;
 * a timing coach that hears the notes played against the click and shows
   how early or late they come.
The interface speaks twelve languages.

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
