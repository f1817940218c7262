# Runs the configure-time build-number check on one value: cmake -DNUMBER=<value> -P <this file>.
include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/CorvantaBuildNumber.cmake")
corvanta_check_build_number("${NUMBER}")
