# Installation: the three libraries, the command, public headers, a CMake
# package (find_package(Tesselon) gives Tesselon::Tesselon, Tesselon::hvu and
# Tesselon::platform) and pkg-config files (tesselon, hvu). When Qt was found,
# also the Qt back end: the component platform-qt of the package
# (find_package(Tesselon COMPONENTS platform-qt) gives Tesselon::platform-qt)
# and tesselon-qt.pc.
#
# Headers keep the paths the code includes them by ("platform/afx.h",
# "conversion/Seqio.h", "utilities/HVProgressWnd.h"):
#   include/tesselon/platform/...   include/tesselon/conversion/...
#   include/hvu/utilities/...
# and the packages put include/tesselon and include/hvu on the include path.
include(CMakePackageConfigHelpers)

set(TESSELON_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tesselon)

target_include_directories(hvu PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/hvu>)

install(TARGETS platform Tesselon hvu EXPORT TesselonTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tesselon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Public headers: those of the exported classes and what they include. The
# handler base, the catalogue table, the handlers, the private progress window
# and the helpers without exported classes (StringTokenizer, FormatOrderDialog,
# the shell-link file format, the user-folder lookup, the progress window's
# shared core, the text-number helpers) are internal and stay out.
file(GLOB TESSELON_PLATFORM_HEADERS ${PROJECT_SOURCE_DIR}/platform/*.h)
list(FILTER TESSELON_PLATFORM_HEADERS EXCLUDE REGEX "/TextNumbers\\.h$")
set(TESSELON_CONVERSION_HEADERS HVStdioFile.h Seqio.h Sequence.h TesselonExport.h)
list(TRANSFORM TESSELON_CONVERSION_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/conversion/)
set(HVU_HEADERS CFontHandler.h HVBrowseForFolder.h HVFileDialog.h HVFileSystem.h HVFolderDialog.h HVHyperLink.h
  HVLink.h HVProgressWnd.h HVUpdates.h HVWebWorld.h HvuExport.h HvuInit.h)
list(TRANSFORM HVU_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/utilities/)
install(FILES ${TESSELON_PLATFORM_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesselon/platform)
install(FILES ${TESSELON_CONVERSION_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesselon/conversion)
install(FILES ${PROJECT_SOURCE_DIR}/conversion/traces/TraceData.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesselon/conversion/traces)
install(FILES ${HVU_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hvu/utilities)

install(EXPORT TesselonTargets NAMESPACE Tesselon:: DESTINATION ${TESSELON_INSTALL_CMAKEDIR})
if(TARGET platform-qt)
  install(TARGETS platform-qt EXPORT TesselonQtTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/platform-qt/QtBackend.h ${PROJECT_SOURCE_DIR}/platform-qt/QtPaintDC.h
    ${PROJECT_SOURCE_DIR}/platform-qt/PlatformQtExport.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesselon/platform-qt)
  install(EXPORT TesselonQtTargets NAMESPACE Tesselon:: DESTINATION ${TESSELON_INSTALL_CMAKEDIR})
endif()
# The Qt back end is a component: only a host asking for it needs Qt.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/TesselonConfig.cmake.in [=[
@PACKAGE_INIT@
include(CMakeFindDependencyMacro)
# hvu links libcurl privately.
find_dependency(CURL)
include("${CMAKE_CURRENT_LIST_DIR}/TesselonTargets.cmake")
if("platform-qt" IN_LIST Tesselon_FIND_COMPONENTS AND EXISTS "${CMAKE_CURRENT_LIST_DIR}/TesselonQtTargets.cmake")
  include(CMakeFindDependencyMacro)
  find_dependency(Qt6 COMPONENTS Widgets)
  include("${CMAKE_CURRENT_LIST_DIR}/TesselonQtTargets.cmake")
  set(Tesselon_platform-qt_FOUND TRUE)
endif()
check_required_components(Tesselon)
]=])
configure_package_config_file(${CMAKE_CURRENT_BINARY_DIR}/TesselonConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TesselonConfig.cmake
  INSTALL_DESTINATION ${TESSELON_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TesselonConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TesselonConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/TesselonConfigVersion.cmake
  DESTINATION ${TESSELON_INSTALL_CMAKEDIR})

# pkg-config files, relocatable: the prefix is found from the file's place.
set(TESSELON_PC_PREFIX "\${pcfiledir}/../..")
if(CMAKE_INSTALL_LIBDIR MATCHES "/")
  # e.g. lib/x86_64-linux-gnu: one level deeper
  set(TESSELON_PC_PREFIX "\${pcfiledir}/../../..")
endif()
set(TESSELON_PC_FILES tesselon hvu)
if(TARGET platform-qt)
  list(APPEND TESSELON_PC_FILES tesselon-qt)
endif()
foreach(pc IN LISTS TESSELON_PC_FILES)
  set(pc_requires "")
  if(pc STREQUAL "tesselon-qt")
    set(pc_desc "Qt 6 Widgets back end of the Tesselon platform layer")
    set(pc_cflags "-I\${includedir}/tesselon")
    set(pc_libs "-L\${libdir} -lplatform-qt -lplatform")
    set(pc_requires "Requires: Qt6Widgets\n")
  elseif(pc STREQUAL "tesselon")
    set(pc_desc "Sequence file conversion library")
    set(pc_cflags "-I\${includedir}/tesselon")
    set(pc_libs "-L\${libdir} -lTesselon -lplatform")
    set(pc_requires_private "")
  else()
    set(pc_desc "Desktop utilities for sequence work")
    set(pc_cflags "-I\${includedir}/hvu -I\${includedir}/tesselon")
    set(pc_libs "-L\${libdir} -lhvu -lplatform")
    set(pc_requires_private "libcurl")
  endif()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc
"prefix=${TESSELON_PC_PREFIX}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}

Name: ${pc}
Description: ${pc_desc}
Version: ${PROJECT_VERSION}
${pc_requires}Cflags: ${pc_cflags}
Libs: ${pc_libs}
Requires.private: ${pc_requires_private}
")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
