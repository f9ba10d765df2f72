# Extra tests of tests/formats/ (included by tesselon_test_dir).
# Interoperability: files our writers produce, read back by Biopython.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME interop_plain
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/formats/test_interop_plain.py
                   $<TARGET_FILE:tesselon> ${TESSELON_CORPUS_DIR} ${CMAKE_CURRENT_BINARY_DIR}/interop_plain)
  set_tests_properties(interop_plain PROPERTIES LABELS "interop" SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()

# Interoperability of the alignment writers: Biopython and EMBOSS seqret read
# what we write; our MSF checksums equal seqret's.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME interop_align
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/formats/test_interop_align.py
                   $<TARGET_FILE:tesselon>)
  set_tests_properties(interop_align PROPERTIES LABELS "interop" SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
