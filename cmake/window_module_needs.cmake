# Writes a linker script that makes the executable carry every engine symbol the window module
# takes from it: an engine file only the module calls would otherwise be left out of the
# executable, and the module would fail to load. Run with -DNM= -DMODULE= -DOUT=.
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REGEX MATCHALL "_Z[A-Za-z0-9_]*3eng[A-Za-z0-9_]*" needed "${undefined}")
list(REMOVE_DUPLICATES needed)
list(SORT needed)
list(JOIN needed "\n  " lines)
set(script "/* Engine symbols the window module takes from the executable. */\nEXTERN(\n  ${lines}\n)\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL script)
  file(WRITE ${OUT} "${script}")
endif()
