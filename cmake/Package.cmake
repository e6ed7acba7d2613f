# The Debian package: what cmake/Install.cmake installs, under /usr, made by CPack's DEB
# generator (scripts/package.sh). Included from the top-level CMakeLists.txt after
# cmake/Install.cmake.
set(QUILMERE_MAINTAINER "Quilmere project <quilmere@users.noreply.github.com>" CACHE STRING
    "Maintainer named in the Debian package; set it when building a release")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quilmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUILMERE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "put blank lines into time-tagged song lyrics")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quilmere is a small desktop tool for people who time song lyrics. It reads\n"
    "lyric text whose lines carry time tags such as [00:12:34] and writes a copy\n"
    "with blank lines that split the lines into stanzas: after every second, third\n"
    "or fourth line, and wherever the pause to the next line reaches a threshold.\n"
    "The result can be fixed by hand, copied or saved as UTF-8 text.\n"
    "\n"
    "The package holds the window program, whose labels are in Japanese, and the\n"
    "batch formatter quilmere-format, which does the same from the command line.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILMERE_HOMEPAGE}")
# quilmere_1.3.0_amd64.deb, the architecture as dpkg names this machine's.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The libraries' packages come from dpkg-shlibdeps. The window's labels are Japanese and need
# a font with Japanese glyphs, which no library pulls in; Qt's own dialogs and menus speak
# Japanese with its translations. ヘルプ → Read Me opens the guide through xdg-open. Qt
# Multimedia plays the song through GStreamer's plugins, which no library links: -base for
# playbin, Ogg, Vorbis and Opus, -good for WAV, FLAC, MP4 and the sound output, -libav for MP3
# and AAC.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic | fonts-takao-gothic, xdg-utils, "
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DEPENDS ${CPACK_DEBIAN_PACKAGE_DEPENDS})
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

include(CPack)
