# Runs the game headless from recordings (.rec) or input scripts (.txt), one after another in
# one fresh copy of the run folder (so a later run finds the saves an earlier one made), and
# compares the summary of the last run with the expected file. With the environment variable
# ZEDOZA_UPDATE_EXPECTED set, the expected file is written instead (tools/rerecord.sh).
#
#   cmake -DHEADLESS=zedoza-headless -DRUNDIR=build/run -DWORK=folder
#         -DRUNS="first.rec|second.rec" -DEXPECTED=second.summary -P check.cmake
foreach(v HEADLESS RUNDIR WORK RUNS EXPECTED)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "check.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The runs began without saves: saves left in the run folder by someone playing there stay out.
file(COPY ${RUNDIR}/ DESTINATION ${WORK}/run PATTERN "Save*" EXCLUDE)

string(REPLACE "|" ";" RUNS "${RUNS}")
list(LENGTH RUNS count)
set(at 0)
foreach(run IN LISTS RUNS)
  math(EXPR at "${at} + 1")
  get_filename_component(name ${run} NAME_WE)
  if(run MATCHES "\\.rec$")
    set(mode --replay)
  else()
    set(mode --script)
  endif()
  # Shots an input script asks for land in WORK.
  execute_process(
    COMMAND ${HEADLESS} --dir ${WORK}/run ${mode} ${run} --summary ${WORK}/${name}.summary
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
  if(at LESS count AND NOT status EQUAL 0)
    message(FATAL_ERROR "${run}, replayed first for its saves, ended with status ${status} "
                        "instead of 0 (the game quit):\n${errors}")
  endif()
endforeach()

set(actual ${WORK}/${name}.summary)
if(DEFINED ENV{ZEDOZA_UPDATE_EXPECTED})
  configure_file(${actual} ${EXPECTED} COPYONLY)
  message(STATUS "wrote ${EXPECTED}")
  return()
endif()
if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "${EXPECTED} is missing; tools/rerecord.sh summaries writes it")
endif()
file(READ ${actual} got)
file(READ ${EXPECTED} want)
if(NOT got STREQUAL want)
  execute_process(COMMAND diff -u --label expected --label "this run" ${EXPECTED} ${actual})
  message(FATAL_ERROR "The run ended otherwise than ${EXPECTED} says (above). ${errors}"
                      "If the game changed on purpose: tools/rerecord.sh summaries (or sessions, "
                      "when a recording no longer replays: exit 4); see HACKING.md.")
endif()
