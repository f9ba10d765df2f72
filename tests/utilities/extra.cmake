# The two libraries stay apart: neither needs the other, and only hvu exports
# the progress window (the conversion library's copy is hidden).
find_program(TESSELON_READELF readelf)
if(TESSELON_READELF)
  add_test(NAME utilities.library_boundaries
    COMMAND ${CMAKE_COMMAND}
      -DREADELF=${TESSELON_READELF}
      -DTESSELON_LIB=$<TARGET_FILE:Tesselon>
      -DHVU_LIB=$<TARGET_FILE:hvu>
      -P ${CMAKE_CURRENT_SOURCE_DIR}/utilities/check_libraries.cmake)
  set_tests_properties(utilities.library_boundaries PROPERTIES LABELS utilities)
endif()

# The update and download tests run an HTTP(S) server in the test process.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
target_link_libraries(test_utilities PRIVATE PkgConfig::CPP_HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
