# The publisher's public key built into the program (PublisherKey, vorlConst.h): a downloaded file
# is kept or run only when its signature verifies with it. The key is a PEM file named at configure
# time; the openssl command turns it into its 64 bytes here, so a key that is not P-256 stops the
# configuration instead of a program that could check nothing.
#
# Tests, the demonstration and ./run use the repository's test key, whose private half is no
# secret. A build meant for users sets VORL_RELEASE and must name the publisher's own key.
option(VORL_RELEASE "A build meant for users: it needs VORL_PUBLISHER_KEY and refuses the repository's keys" OFF)
set(VORL_PUBLISHER_KEY "" CACHE FILEPATH
    "The publisher's P-256 public key (PEM) whose signatures the program accepts; empty: the test key")
get_filename_component(vorl_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(VORL_TEST_PUBLISHER_KEY ${vorl_root}/keys/test_publisher_key.pub.pem)
set(VORL_TEST_SIGNING_KEY ${vorl_root}/keys/test_publisher_key.pem)
find_program(VORL_OPENSSL openssl)
if(NOT VORL_OPENSSL)
  message(FATAL_ERROR "The openssl command reads the publisher key; tools/install-deps installs it (Debian package openssl).")
endif()

# The DER of a P-256 public key up to its point: SubjectPublicKeyInfo { { id-ecPublicKey,
# prime256v1 }, BIT STRING 04 X Y }.
set(VORL_P256_SPKI "3059301306072a8648ce3d020106082a8648ce3d03010703420004")

# vorl_p256_point(PEM OUT): X then Y of the P-256 public key in the PEM file, 128 hexadecimal digits.
function(vorl_p256_point pem out)
  set(what "VORL_PUBLISHER_KEY (${pem})")
  if(NOT EXISTS "${pem}" OR IS_DIRECTORY "${pem}")
    message(FATAL_ERROR "${what} does not exist.")
  endif()
  file(READ "${pem}" text)
  if(text MATCHES "PRIVATE KEY")
    message(FATAL_ERROR "${what} holds a private key, which never goes into a build; give its public half, "
                        "made with: openssl pkey -in KEY.pem -pubout -out PUBLIC.pem")
  endif()
  set(der ${CMAKE_BINARY_DIR}/publisher_key.der)
  execute_process(COMMAND ${VORL_OPENSSL} pkey -pubin -in ${pem} -outform DER -out ${der}
                  RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} is not a PEM public key: ${error}")
  endif()
  file(READ ${der} hex HEX)
  file(REMOVE ${der})
  string(LENGTH "${hex}" length)
  if(NOT length EQUAL 182 OR NOT hex MATCHES "^${VORL_P256_SPKI}")
    message(FATAL_ERROR "${what} is not a P-256 key (ECDSA on prime256v1, its point uncompressed), the only kind "
                        "the program checks signatures with. Make one with: "
                        "openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out KEY.pem")
  endif()
  string(SUBSTRING "${hex}" 54 128 point)
  set(${out} ${point} PARENT_SCOPE)
endfunction()

# vorl_kept_point(PEM OUT): X then Y of the P-256 public key in a key file kept in the repository,
# or of the public half of the private key in it, made by the openssl command; empty for a file
# that holds no P-256 key.
function(vorl_kept_point pem out)
  file(READ "${pem}" text)
  if(text MATCHES "PRIVATE KEY")
    set(read -in ${pem} -pubout)
  else()
    set(read -pubin -in ${pem})
  endif()
  set(der ${CMAKE_BINARY_DIR}/kept_key.der)
  file(REMOVE ${der})
  # An encrypted key is given no pass phrase: openssl then fails instead of asking for one.
  execute_process(COMMAND ${VORL_OPENSSL} pkey ${read} -passin pass: -ec_conv_form uncompressed -outform DER -out ${der}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  set(point "")
  if(result EQUAL 0 AND EXISTS ${der})
    file(READ ${der} hex HEX)
    if(hex MATCHES "^${VORL_P256_SPKI}")
      string(SUBSTRING "${hex}" 54 128 point)
    endif()
  endif()
  file(REMOVE ${der})
  set(${out} "${point}" PARENT_SCOPE)
endfunction()

if(VORL_PUBLISHER_KEY STREQUAL "")
  if(VORL_RELEASE)
    message(FATAL_ERROR "A build for users (VORL_RELEASE) needs the publisher's public key: "
                        "-DVORL_PUBLISHER_KEY=PUBLIC.pem (README.md, \"Signing the update folder\").")
  endif()
  set(vorl_key ${VORL_TEST_PUBLISHER_KEY})
else()
  set(vorl_key ${VORL_PUBLISHER_KEY})
endif()
vorl_p256_point(${vorl_key} vorl_key_point)
vorl_p256_point(${VORL_TEST_PUBLISHER_KEY} vorl_test_point)
if(vorl_key_point STREQUAL vorl_test_point)
  if(VORL_RELEASE)
    message(FATAL_ERROR "VORL_PUBLISHER_KEY (${vorl_key}) is the repository's test key, whose private half anyone can "
                        "read: a build for users (VORL_RELEASE) needs the publisher's own key.")
  endif()
  message(STATUS "Publisher key: the test key (keys/), for tests and demonstrations only")
else()
  message(STATUS "Publisher key: ${vorl_key}")
endif()
# Every other key pair the repository keeps, whatever it is there for, is as public as the test key.
if(VORL_RELEASE)
  file(GLOB vorl_kept_keys LIST_DIRECTORIES false ${vorl_root}/keys/*)
  file(GLOB_RECURSE vorl_kept_test_keys ${vorl_root}/tests/*.pem)
  foreach(kept IN LISTS vorl_kept_keys vorl_kept_test_keys)
    vorl_kept_point(${kept} kept_point)
    if(kept_point STREQUAL vorl_key_point)
      file(RELATIVE_PATH kept_name ${vorl_root} ${kept})
      message(FATAL_ERROR "VORL_PUBLISHER_KEY (${vorl_key}) is the key of ${kept_name}, kept in this repository, whose "
                          "private half anyone can read: a build for users (VORL_RELEASE) needs the publisher's own key.")
    endif()
  endforeach()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vorl_key})

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "std::byte{0x\\1}, " VORL_PUBLISHER_KEY_BYTES "${vorl_key_point}")
set(VORL_PUBLISHER_KEY_SOURCE ${vorl_key})
configure_file(${CMAKE_CURRENT_LIST_DIR}/publisher_key.cpp.in ${CMAKE_BINARY_DIR}/generated/publisher_key.cpp @ONLY)
