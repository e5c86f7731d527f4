# What `make install` / `cmake --install` put where, and the .deb that CPack makes of it:
#   bin/chipmate, bin/cm-emulator
#   share/chipmate/   CM.ERR, CM.HLP, CM.IDX, every built .DEV and the sample .CUS
#   share/man/man1/   chipmate.1.gz, cm-emulator.1.gz
#   share/doc/chipmate/  README.md, copyright, changelog.gz
include(GNUInstallDirs)

set(CHIPMATE_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/chipmate)
set(CHIPMATE_INSTALL_DOC ${CMAKE_INSTALL_DATADIR}/doc/chipmate)

# Without CMFILES the program looks for its own files in the share directory beside its
# executable (found however the tree was installed), then in the one of the prefix it was
# configured for.
file(RELATIVE_PATH CHIPMATE_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/chipmate)
target_compile_definitions(chipmate PRIVATE
  CHIPMATE_DATA_FROM_BIN="${CHIPMATE_DATA_FROM_BIN}"
  CHIPMATE_INSTALL_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/chipmate")

install(TARGETS chipmate cm-emulator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CHIPMATE_DATA_FILES} DESTINATION ${CHIPMATE_INSTALL_DATA})
# The device files and the sample .CUS are the devbuild outputs in the build's data folder.
install(DIRECTORY ${CHIPMATE_DATA_DIR}/ DESTINATION ${CHIPMATE_INSTALL_DATA}
        FILES_MATCHING PATTERN "*.DEV" PATTERN "*.CUS")

# Manual pages and the changelog go in compressed, as Debian keeps them; -n leaves the time
# stamp out so the same sources give the same bytes. The pages name the version and the
# share directory of this configuration.
set(CHIPMATE_INSTALL_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/chipmate)
configure_file(man/chipmate.1.in packaging/chipmate.1 @ONLY)
configure_file(man/cm-emulator.1.in packaging/cm-emulator.1 @ONLY)
configure_file(packaging/changelog packaging/changelog COPYONLY)
find_program(CHIPMATE_GZIP gzip REQUIRED)
set(CHIPMATE_COMPRESSED)
foreach(name chipmate.1 cm-emulator.1 changelog)
  set(page ${CMAKE_BINARY_DIR}/packaging/${name})
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CHIPMATE_GZIP} -9 -n -k -f ${page}
    DEPENDS ${page}
    COMMENT "Compressing ${name}")
  list(APPEND CHIPMATE_COMPRESSED ${page}.gz)
endforeach()
add_custom_target(chipmate_compressed_docs ALL DEPENDS ${CHIPMATE_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/chipmate.1.gz
              ${CMAKE_BINARY_DIR}/packaging/cm-emulator.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CHIPMATE_INSTALL_DOC})

# The .deb: `make package`, or `cpack -G DEB` in a build tree configured with the prefix /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chipmate)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Chipmate maintainers <chipmate@example.org>"
    CACHE STRING "Maintainer named in the package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "device programmer control over a serial line")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Chipmate drives universal, gang, memory, logic and EPROM-module device\n\
programmers in their Computer Remote Control mode over a serial line, from a\n\
full-screen 80 x 25 text interface in a terminal. cm-emulator plays such a\n\
programmer on a pseudo-terminal, for trying the program without hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps reads the libraries the binaries link and writes the Depends line with their
# versions; without it the line is written out. The program uses only the terminfo part of
# ncurses, so the linker keeps libtinfo and drops libncursesw.
find_program(CHIPMATE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CHIPMATE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11), libtinfo6 (>= 6)")
endif()
include(CPack)
