# Configures Rowlink in a fresh folder and checks the outcome (cmake -P):
#   SOURCE    the source tree
#   FOLDER    the folder to configure in; emptied first
#   GENERATOR the generator
#   SETTINGS  the settings to configure with, separated by "|"
#   NEEDS     a program that the settings need (a cross compiler); without
#             it on the machine the case is skipped (it prints "Skipped:")
#   REFUSAL   the message with which the configure must fail; empty: it
#             must succeed
if(NEEDS)
  find_program(needed "${NEEDS}")
  if(NOT needed)
    message("Skipped: ${NEEDS} is not installed")
    return()
  endif()
endif()
string(REPLACE "|" ";" settings "${SETTINGS}")
file(REMOVE_RECURSE "${FOLDER}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${FOLDER}" -G "${GENERATOR}" ${settings}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
# CMake wraps a message's lines at its own width; compared without the breaks.
string(REGEX REPLACE "[ \n]+" " " said "${errors}")
list(JOIN settings " " command)
set(shown "cmake ${command}\nexit: ${result}\n${output}${errors}")
if(REFUSAL)
  if(result EQUAL 0)
    message(FATAL_ERROR "Configured, but should have been refused with \"${REFUSAL}\":\n${shown}")
  endif()
  string(FIND "${said}" "${REFUSAL}" at)
  if(at LESS 0)
    message(FATAL_ERROR "Refused, but without \"${REFUSAL}\":\n${shown}")
  endif()
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "Refused, but should have configured:\n${shown}")
endif()
file(REMOVE_RECURSE "${FOLDER}")
