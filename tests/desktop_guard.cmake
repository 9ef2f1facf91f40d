# Nothing a test does may open anything on this machine's desktop: the shell's stand-in hands
# addresses and folders to the desktop's opener (xdg-open, which wine's browser stand-in calls as
# well) and Windows programs to wine, and a test of the Linux build has no business starting the
# real wine either. A guard of each such name stands first on the search path of every test; one
# that is started records how, opens nothing and fails, and the closing test
# nothing_opened_on_the_desktop fails the run with the record.
#
# vorl_desktop_guard(PROGRAMS...) makes the guards and the two fixture tests; VORL_GUARDED_TEST_PROPERTIES
# is what every other test needs (give it to set_tests_properties or gtest_discover_tests).
set(VORL_DESKTOP_GUARD_DIR ${CMAKE_BINARY_DIR}/desktop-guard)
set(VORL_GUARDED_TEST_PROPERTIES FIXTURES_REQUIRED desktop_guard
    ENVIRONMENT_MODIFICATION PATH=path_list_prepend:${VORL_DESKTOP_GUARD_DIR}/bin)

function(vorl_desktop_guard)
  set(record ${VORL_DESKTOP_GUARD_DIR}/started)
  foreach(program IN LISTS ARGN)
    set(guard ${VORL_DESKTOP_GUARD_DIR}/bin/${program})
    file(WRITE ${guard}
"#!/bin/sh
# Stands first on the tests' search path: no test may start the real ${program}.
printf '%s' '${program}' >>'${record}'
printf ' %s' \"$@\" >>'${record}'
printf '\\n' >>'${record}'
echo \"a test started ${program} $*\" >&2
exit 1
")
    file(CHMOD ${guard} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  endforeach()
  add_test(NAME desktop_guard_armed COMMAND ${CMAKE_COMMAND} -E rm -f ${record})
  set_tests_properties(desktop_guard_armed PROPERTIES FIXTURES_SETUP desktop_guard)
  add_test(NAME nothing_opened_on_the_desktop
    COMMAND sh -c "if [ -s \"$1\" ]; then echo 'Started by the tests:'; cat \"$1\"; exit 1; fi" guard ${record})
  set_tests_properties(nothing_opened_on_the_desktop PROPERTIES FIXTURES_CLEANUP desktop_guard)
endfunction()
