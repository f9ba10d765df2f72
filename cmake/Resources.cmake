# tesselon_embed_resources(target name dir)
# Compiles every *.rc file of dir into target as one text blob reachable
# through `const char* <name>_resource_text()` (hidden symbol).
function(tesselon_embed_resources target name dir)
  file(GLOB rcs CONFIGURE_DEPENDS ${dir}/*.rc)
  list(SORT rcs)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNAME=${name} "-DFILES=${rcs}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${rcs} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
