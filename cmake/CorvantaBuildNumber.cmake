# The build number's configure-time check, apart so that a test can run it with cmake -P.

# A number from 1000 to 4999 is read as a Windows build counter and cut to its last three digits
# (1005 reads as 5), so such a build would compare below its own releases.
function(corvanta_check_build_number number)
    if(number MATCHES "^[0-9]+$" AND number GREATER_EQUAL 1000 AND number LESS_EQUAL 4999)
        message(FATAL_ERROR "BUILD_NUMBER ${number}: numbers from 1000 to 4999 are read as "
            "their last three digits; give this build a number outside that range")
    endif()
endfunction()
