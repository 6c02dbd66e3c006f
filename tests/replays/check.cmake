# Runs the game headless from recordings (.rec) or input scripts (.txt), one after another in
# one fresh copy of the run folder (so a later run finds the saves an earlier one made), and
# compares the summary of the last run with the expected file. With the environment variable
# ZEDOZA_UPDATE_EXPECTED set, the expected file is written instead (tools/rerecord.sh).
#
# Every run checks the invariants of play after each frame (--invariants): a broken one ends
# it with status 5 and its message.
#
# The runs are then played again in a second copy with --repaint-every-pass: the frame on
# the screen at every input change and every shot (--checkpoints) must be the same both
# ways, or a waiting screen showed an old picture.
#
#   cmake -DHEADLESS=zedoza-headless -DRUNDIR=build/run -DWORK=folder
#         -DRUNS="first.rec|second.rec" -DEXPECTED=second.summary -P check.cmake
foreach(v HEADLESS RUNDIR WORK RUNS EXPECTED)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "check.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
string(REPLACE "|" ";" RUNS "${RUNS}")
list(LENGTH RUNS count)

# Plays the runs in order in WORK/FOLDER (a fresh copy of the run folder), with the runner's
# further options; the last run's status is left in `status`, its errors in `errors`.
macro(playruns folder)
  file(MAKE_DIRECTORY ${WORK}/${folder})
  # The runs began without saves: saves left in the run folder by someone playing there stay
  # out.
  file(COPY ${RUNDIR}/ DESTINATION ${WORK}/${folder}/run PATTERN "Save*" EXCLUDE)
  set(at 0)
  foreach(run IN LISTS RUNS)
    math(EXPR at "${at} + 1")
    get_filename_component(name ${run} NAME_WE)
    if(run MATCHES "\\.rec$")
      set(mode --replay)
    else()
      set(mode --script)
    endif()
    # Shots an input script asks for land in WORK/FOLDER.
    execute_process(
      COMMAND ${HEADLESS} --dir run ${mode} ${run} --summary ${name}.summary
              --checkpoints ${name}.checkpoints --invariants ${ARGN}
      WORKING_DIRECTORY ${WORK}/${folder}
      RESULT_VARIABLE status
      ERROR_VARIABLE errors)
    if(at LESS count AND NOT status EQUAL 0)
      message(FATAL_ERROR "${run}, replayed first for its saves, ended with status ${status} "
                          "instead of 0 (the game quit):\n${errors}")
    endif()
  endforeach()
endmacro()

playruns(drawn-on-change)

set(actual ${WORK}/drawn-on-change/${name}.summary)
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

# The same runs drawn in every pass: every picture shown at an input change or a shot must
# be the one drawn on change.
playruns(drawn-every-pass --repaint-every-pass)
foreach(run IN LISTS RUNS)
  get_filename_component(name ${run} NAME_WE)
  file(READ ${WORK}/drawn-on-change/${name}.checkpoints once)
  file(READ ${WORK}/drawn-every-pass/${name}.checkpoints every)
  if(NOT once STREQUAL every)
    execute_process(COMMAND diff --label "drawn on change" --label "drawn in every pass"
                            ${WORK}/drawn-on-change/${name}.checkpoints
                            ${WORK}/drawn-every-pass/${name}.checkpoints
                    OUTPUT_VARIABLE difference)
    string(SUBSTRING "${difference}" 0 1500 difference)
    message(FATAL_ERROR "${run}: a waiting screen showed an old picture (the frame on the "
                        "screen at an input change, by the virtual clock in ms, differs from "
                        "the one drawn in every pass):\n${difference}\nTo look at them: "
                        "zedoza-headless --checkpoint-frames DIR, with and without "
                        "--repaint-every-pass (docs/replay-script.md).")
  endif()
endforeach()
