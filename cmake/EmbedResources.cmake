# Script mode: writes OUT, a C++ source holding the concatenated FILES.
set(body "")
foreach(f IN LISTS FILES)
  file(READ ${f} text)
  string(APPEND body "${text}\n")
endforeach()
file(WRITE ${OUT} "// Generated from resources/${NAME}/*.rc; do not edit.\nconst char* ${NAME}_resource_text()\n{\n    static const char text[] = R\"tesselonrc(${body})tesselonrc\";\n    return text;\n}\n")
