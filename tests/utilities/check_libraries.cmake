# Script mode: checks the dependencies and exported symbols of the Tesselon
# and hvu shared libraries with readelf. Fails with a message on the first
# breach.
function(read_elf out lib)
  execute_process(COMMAND ${READELF} ${ARGN} ${lib} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf ${ARGN} ${lib} failed")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Defined (not UND), globally visible dynamic symbols of the progress window.
function(exported_progress_symbols out lib)
  read_elf(syms ${lib} --dyn-syms -W)
  string(REPLACE "\n" ";" lines "${syms}")
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "13HVProgressWnd" AND NOT line MATCHES " UND " AND line MATCHES " (GLOBAL|WEAK) +DEFAULT ")
      list(APPEND found "${line}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

read_elf(tesselon_dyn ${TESSELON_LIB} -d)
read_elf(hvu_dyn ${HVU_LIB} -d)
if(tesselon_dyn MATCHES "NEEDED[^\n]*libhvu")
  message(FATAL_ERROR "Tesselon needs hvu:\n${tesselon_dyn}")
endif()
if(hvu_dyn MATCHES "NEEDED[^\n]*libTesselon")
  message(FATAL_ERROR "hvu needs Tesselon:\n${hvu_dyn}")
endif()

exported_progress_symbols(tesselon_syms ${TESSELON_LIB})
if(tesselon_syms)
  message(FATAL_ERROR "Tesselon exports its private progress window:\n${tesselon_syms}")
endif()
read_elf(tesselon_all ${TESSELON_LIB} --dyn-syms -W)
if(tesselon_all MATCHES "(13HVProgressWnd|8tesselon14ProgressWindow|progress_core)")
  message(FATAL_ERROR "Tesselon's dynamic symbols name the progress window (it must bind to nothing outside)")
endif()

exported_progress_symbols(hvu_syms ${HVU_LIB})
foreach(member IN ITEMS "HVProgressWnd6SetPosEi" "HVProgressWnd11PeekAndPumpEi" "HVProgressWnd6CreateEP4CWndPKci")
  if(NOT hvu_syms MATCHES "${member}")
    message(FATAL_ERROR "hvu does not export ${member}")
  endif()
endforeach()
read_elf(hvu_progress_all ${HVU_LIB} --dyn-syms -W)
if(hvu_progress_all MATCHES "(8tesselon14ProgressWindow|progress_core)")
  message(FATAL_ERROR "hvu's dynamic symbols name the conversion library's window or the shared core")
endif()
if(hvu_syms MATCHES "EnableCancel")
  message(FATAL_ERROR "hvu's progress window has the conversion library's EnableCancel")
endif()
# Update information and downloads: both classes exported whole; the HTTP
# client stays private to hvu (needed, never re-exported).
read_elf(hvu_all ${HVU_LIB} --dyn-syms -W)
string(REPLACE "\n" ";" hvu_lines "${hvu_all}")
set(hvu_defined "")
foreach(line IN LISTS hvu_lines)
  if(NOT line MATCHES " UND " AND line MATCHES " (GLOBAL|WEAK) +DEFAULT ")
    string(APPEND hvu_defined "${line}\n")
  endif()
endforeach()
foreach(member IN ITEMS
    "_ZN10HVWebWorldC1Ev" "_ZN10HVWebWorldC1ERKS_" "_ZN10HVWebWorldaSERKS_" "_ZN10HVWebWorldD1Ev"
    "_ZN10HVWebWorld10GetWebPageER7CStringRKS0_" "_ZN10HVWebWorld15DownloadWebFileEP4CWndR7CStringS3_"
    "_ZN10HVWebWorld15SetErrorMessageE7CString" "_ZN10HVWebWorld11ReportErrorEv"
    "_ZN9HVUpdatesC1Ev" "_ZN9HVUpdatesC1ERK7CString" "_ZN9HVUpdates18DownloadUpdateDataEv"
    "_ZN9HVUpdates22GetUpdateProfileStringEPKcS1_R7CString" "_ZN9HVUpdates19GetUpdateProfileIntEPKcS1_"
    "_ZN9HVUpdates21GetUpdateProfileFloatEPKcS1_" "_ZN9HVUpdates20GetUpdateProfileLineER7CStringi"
    "_ZN9HVUpdates12DownloadFileEP4CWnd7CStringS2_")
  if(NOT hvu_defined MATCHES "${member}")
    message(FATAL_ERROR "hvu does not export ${member}")
  endif()
endforeach()
if(hvu_defined MATCHES " curl_")
  message(FATAL_ERROR "hvu re-exports the HTTP client")
endif()
if(NOT hvu_dyn MATCHES "NEEDED[^\n]*libcurl")
  message(FATAL_ERROR "hvu does not link libcurl:\n${hvu_dyn}")
endif()
if(tesselon_dyn MATCHES "NEEDED[^\n]*libcurl")
  message(FATAL_ERROR "Tesselon links libcurl:\n${tesselon_dyn}")
endif()
# The shortcut and file-system classes are exported; the shell-link file
# format and the user-folder lookup behind them are not.
read_elf(hvu_dynsyms ${HVU_LIB} --dyn-syms -W)
foreach(member IN ITEMS
    "_ZN6HVLink14CreateShortcutE7CStringS0_S0_b"
    "_ZN6HVLink17GetShortcutTargetE7CString"
    "_ZN12HVFileSystem12SetExtentionER7CStringS0_"
    "_ZN12HVFileSystem17GetUniqueFileNameER7CStringS1_S1_"
    "_ZN12HVFileSystem14GetShellFolderEi")
  if(NOT hvu_dynsyms MATCHES "GLOBAL +DEFAULT +[0-9]+ ${member}\n")
    message(FATAL_ERROR "hvu does not export ${member}")
  endif()
endforeach()
if(hvu_dynsyms MATCHES "(ShellLink|UserDirectory|UserDataFolder|UserEnvironment|UserDirsValue)")
  message(FATAL_ERROR "hvu exports a helper of HVLink or HVFileSystem: ${CMAKE_MATCH_1}")
endif()
# Every exported class of hvu, by one member each.
foreach(member IN ITEMS "12CFontHandler6SelectEv" "12CFontHandler4SaveEv" "11HVHyperLink6SetURLE7CString"
                        "11HVHyperLink7GotoURLEPKci" "12HVFileDialog12OnTypeChangeEv"
                        "17HVBrowseForFolder6OnCharEjjj" "14HVFolderDialog4ShowEv"
                        "14HVFolderDialog13GetFolderNameEv")
  if(NOT hvu_dynsyms MATCHES "${member}")
    message(FATAL_ERROR "hvu does not export ${member}")
  endif()
endforeach()
if(NOT hvu_dyn MATCHES "NEEDED[^\n]*libfontconfig")
  message(FATAL_ERROR "hvu does not use fontconfig:\n${hvu_dyn}")
endif()
message(STATUS "library boundaries hold")
