# cmake -DSRC=... -DDST=... -P copy_if_missing.cmake
# An installation's own settings file is kept across rebuilds.
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
