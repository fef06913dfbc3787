# `make package`: ktsuite_<version>_<arch>.deb, depending on the Debian
# runtime libraries the programs link (found by dpkg-shlibdeps) and on those
# they open when first needed, which dpkg-shlibdeps can't see: SDL2 for a
# window. Its version is what dpkg-shlibdeps gave for the functions used
# while it was linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ktsuite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ktsuite")
set(CPACK_PACKAGE_CONTACT "${KT_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven drawing editor, melody editor and melody player")
set(CPACK_PACKAGE_DESCRIPTION "Three programs from a DOS PC brought to the Linux desktop:
paint, a 16-colour drawing editor; tunedit, an editor of 600-note
speaker melodies; tuneplay, which plays them. Keyboard only, with the
original Spanish screens.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.18)")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
