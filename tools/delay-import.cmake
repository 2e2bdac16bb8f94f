# cmake -P: a mingw-w64 delay-load import library of a system DLL, with every export that the
# toolchain's own import library of it names, so that any call the code makes links.
#   -DNM=<nm> -DDLLTOOL=<dlltool> -DIMPORT_LIB=<libX.a> -DDLL=<x.dll> -DDEF=<out.def> -DOUT=<out.a>
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${IMPORT_LIB}")
endif()
# The thunks: " T _Name@N" (stdcall, decorated as i686 links them).
string(REGEX MATCHALL " T _[A-Za-z0-9_]+@[0-9]+" thunks "${symbols}")
list(TRANSFORM thunks REPLACE "^ T _" "")
list(REMOVE_DUPLICATES thunks)
list(SORT thunks)
if(NOT thunks)
  message(FATAL_ERROR "no exports found in ${IMPORT_LIB}")
endif()
string(REPLACE ";" "\n" lines "${thunks}")
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n${lines}\n")
# --kill-at: the DLL exports the names without @N.
# Run in the output folder with bare file names: the library's name becomes part of its symbols,
# and the prefix of its temporary objects would otherwise hold the process id.
get_filename_component(dir ${OUT} DIRECTORY)
get_filename_component(out_name ${OUT} NAME)
get_filename_component(stem ${OUT} NAME_WE)
file(RELATIVE_PATH def_name ${dir} ${DEF})
execute_process(COMMAND ${DLLTOOL} --input-def ${def_name} --dllname ${DLL} --kill-at --temp-prefix ${stem}
    --output-delaylib ${out_name}
  WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUT}")
endif()
