# Extra pieces of tests/traces/ (included by tesselon_test_dir).
# The chromatogram picture is tested directly as well as through the command.
target_sources(test_traces PRIVATE ${PROJECT_SOURCE_DIR}/cli/TraceSvg.cpp)

# The trace command's output on the corpus against the peers themselves:
# Biopython's ABI parser and io_lib's scf_dump (skipped when either is absent).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME traces_peer_compare
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/traces/peer_compare.py
                   $<TARGET_FILE:tesselon> ${TESSELON_CORPUS_DIR})
  set_tests_properties(traces_peer_compare PROPERTIES LABELS "traces;interop" SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
