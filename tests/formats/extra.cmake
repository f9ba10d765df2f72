# Extra tests of tests/formats/ (included by tesselon_test_dir).
# Interoperability: files our writers produce, read back by Biopython. The
# system's python3 is preferred: Debian's python3-biopython installs there.
find_program(TESSELON_INTEROP_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TESSELON_INTEROP_PYTHON)
  find_program(TESSELON_INTEROP_PYTHON python3)
endif()
if(TESSELON_INTEROP_PYTHON)
  add_test(NAME interop_plain
           COMMAND ${TESSELON_INTEROP_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/formats/test_interop_plain.py
                   $<TARGET_FILE:tesselon> ${TESSELON_CORPUS_DIR} ${CMAKE_CURRENT_BINARY_DIR}/interop_plain)
  set_tests_properties(interop_plain PROPERTIES LABELS "interop" SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
# Strider text written by EMBOSS seqret, read by us (skips without seqret).
if(TESSELON_INTEROP_PYTHON)
  add_test(NAME interop_strider
           COMMAND ${TESSELON_INTEROP_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/formats/test_interop_strider.py
                   $<TARGET_FILE:tesselon> ${TESSELON_CORPUS_DIR} ${CMAKE_CURRENT_BINARY_DIR}/interop_strider)
  set_tests_properties(interop_strider PROPERTIES LABELS "interop" SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
# Alignment writers: Biopython and EMBOSS seqret read what we write; our MSF
# checksums equal seqret's (skips without both peers).
if(TESSELON_INTEROP_PYTHON)
  add_test(NAME interop_align
           COMMAND ${TESSELON_INTEROP_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/formats/test_interop_align.py
                   $<TARGET_FILE:tesselon>)
  set_tests_properties(interop_align PROPERTIES LABELS "interop" SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
