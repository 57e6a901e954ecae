# The Windows installer: CPack's NSIS generator (makensis), writing
# varnek-<version>-win32.exe or -win64.exe. It installs varnek.exe into the
# program folder of its architecture, adds a Start-menu entry and an
# uninstaller, which removes both.
install(TARGETS varnek RUNTIME DESTINATION .)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME varnek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varnek Project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Micro client for the online game Quorvane")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Varnek")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Varnek")
# The Start-menu entry: the executable's name without .exe, then its label.
set(CPACK_PACKAGE_EXECUTABLES "varnek;Quorvane micro client")
set(CPACK_NSIS_DISPLAY_NAME "Varnek, the Quorvane micro client")
set(CPACK_NSIS_PACKAGE_NAME "Varnek")
set(CPACK_NSIS_INSTALLED_ICON_NAME varnek.exe)
set(CPACK_NSIS_MUI_ICON ${VARNEK_PICTURE_DIR}/varnek.ico)
set(CPACK_NSIS_MUI_UNIICON ${VARNEK_PICTURE_DIR}/varnek.ico)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
else()
  set(CPACK_SYSTEM_NAME win32)
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)

# What the package target writes, for the installer's test.
set(VARNEK_INSTALLER ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME}.exe)
