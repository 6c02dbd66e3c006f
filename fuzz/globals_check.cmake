# Every writable global of the game library and the headless backend is one the fuzz targets
# keep and put back (fuzz/restore.cpp keeps each folder's state whole: a field added to a
# state is kept with it), or one listed below as needing no putting back: a global added to
# the game outside its folder's state would let one input leak into the next. Run by ctest:
# cmake -DNM=... -DCHECK=zedoza-restore-check -DLIBS="a;b" -P this file.
set(unchanging
  # constant tables that hold addresses (so they lie in writable data)
  skillnames website creditline password welcome blocking arrows offers classes lines
  firstpictures laterpictures races sounds sexsheets named saveblocks
  # the headless backend's state, kept whole by headless::save_state()
  s)
execute_process(COMMAND ${CHECK} --names OUTPUT_VARIABLE kept RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${CHECK} --names failed")
endif()
string(REPLACE "\n" ";" kept "${kept}")
set(missing "")
foreach(lib ${LIBS})
  execute_process(COMMAND ${NM} -C --defined-only ${lib} OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${lib}")
  endif()
  string(REPLACE "\n" ";" syms "${syms}")
  foreach(line ${syms})
    # data and bss symbols of the game's and the backend's namespaces
    if(line MATCHES "^[0-9a-f]+ [bBdD] ((game|headless|plat|rec)::.*)$")
      set(sym "${CMAKE_MATCH_1}")
      if(sym MATCHES "typeinfo|vtable|guard variable")
        continue()
      endif()
      # the last name: game::(anonymous namespace)::rngstate -> rngstate,
      # game::curcell()::empty -> empty, headless::scancode_of(...)::named[abi:cxx11] -> named
      string(REGEX REPLACE "\\[abi:[a-z0-9]+\\]$" "" sym "${sym}")
      string(REGEX REPLACE "^.*::" "" name "${sym}")
      list(FIND kept "${name}" k)
      list(FIND unchanging "${name}" u)
      if(k EQUAL -1 AND u EQUAL -1)
        list(APPEND missing "${sym}")
      endif()
    endif()
  endforeach()
endforeach()
if(missing)
  list(REMOVE_DUPLICATES missing)
  string(REPLACE ";" "\n  " missing "${missing}")
  message(FATAL_ERROR "globals the fuzz targets do not put back (fuzz/restore.cpp):\n  ${missing}")
endif()
message(STATUS "every global of the game is kept by the fuzz targets or needs no putting back")
