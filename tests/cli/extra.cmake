# The command's own helpers are tested directly as well as through the binary.
target_sources(test_cli PRIVATE
  ${PROJECT_SOURCE_DIR}/cli/Json.cpp
  ${PROJECT_SOURCE_DIR}/cli/FormatArg.cpp
  ${PROJECT_SOURCE_DIR}/cli/CliBackend.cpp)
target_compile_definitions(test_cli PRIVATE TESSELON_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
# The input tests make gzip and BGZF files with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(test_cli PRIVATE ZLIB::ZLIB)
