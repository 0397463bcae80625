# The Debian package of the program: `cpack -G DEB` in the build folder (or
# `cmake --build build --target package`) lays out what `cmake --install`
# installs under /usr and computes the package's dependencies from the
# libraries its binaries link (dpkg-shlibdeps). Our own shared libraries are
# private to the program: they live in /usr/lib/quillpad/lib, found through the
# binaries' run paths, and the package provides no shared library to others.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillpad)
set(CPACK_PACKAGE_VENDOR "Quillpad")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop scanning with a handheld wireless scanner")
# The long description in lines of at most 80 characters, as dpkg shows it.
set(CPACK_PACKAGE_DESCRIPTION "Quillpad receives the video and motion data of a handheld wireless
 scanner over Bluetooth, stitches the frames into one page while the
 scanner moves, and lets the user edit, save (JPEG, PNG, PDF, text
 recognition formats), print and share the page.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillpad developers <developers@quillpad.invalid>" CACHE STRING
  "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The run-time tools the program calls by name; the libraries come from
# dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tesseract-ocr-eng, shared-mime-info, desktop-file-utils")
# pkexec asks for the administrator's rights when extensions or skins are
# installed for all users; without it only per-user installation works.
# Qt's own translations put its dialogs (files, printing) in the interface
# language; LibreOffice's converters write the Word and Excel documents.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "bluez, pkexec, qttranslations5-l10n, libreoffice-writer-nogui | libreoffice-writer, libreoffice-calc-nogui | libreoffice-calc")
# The private libraries are found through run paths, so no ldconfig runs; the
# one maintainer script is the purge.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/app/main/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
