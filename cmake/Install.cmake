# Installing the game like a desktop game: the executable in bin/, its pack and scripts in
# share/shaadi-saga/, a desktop entry, hicolor icons drawn from the SVG art and AppStream
# metadata; `cpack -G DEB` makes a Debian package from the same rules.
include(GNUInstallDirs)
set(SAGA_APP_ID org.shaadisaga.ShaadiSaga)
set(SAGA_DATA_DEST ${CMAKE_INSTALL_DATADIR}/shaadi-saga)

install(TARGETS shaadi-saga RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/pack/ DESTINATION ${SAGA_DATA_DEST}/pack
  PATTERN ".stamp" EXCLUDE PATTERN ".made" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/scripts/ DESTINATION ${SAGA_DATA_DEST}/scripts PATTERN ".stamp" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/${SAGA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/${SAGA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

if(TARGET assetgen)
  set(SAGA_ICON_SIZES 48 64 128 256 512)
  set(_icons_manifest ${CMAKE_SOURCE_DIR}/assets/desktop/icons.manifest)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icons/.stamp
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:assetgen>
      --art ${CMAKE_SOURCE_DIR}/assets/art ${_icons_manifest} ${CMAKE_BINARY_DIR}/icons
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/icons/.stamp
    DEPENDS assetgen ${_icons_manifest} ${CMAKE_SOURCE_DIR}/assets/art/app/icon.svg
      ${CMAKE_SOURCE_DIR}/assets/art/common/mandala.svg
    COMMENT "Drawing the application icons")
  add_custom_target(app_icons ALL DEPENDS ${CMAKE_BINARY_DIR}/icons/.stamp)
  foreach(size ${SAGA_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/Icon_${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${SAGA_APP_ID}.png)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME shaadi-saga)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "The Shaadi Saga developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A touch game on the theme of an Indian wedding")
set(CPACK_PACKAGE_CONTACT "The Shaadi Saga developers <games@shaadisaga.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the game links (SDL2, SDL_mixer, pugixml, the C++ runtime) as
# dependencies, read off the executable by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
