# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(plovera_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
    if(PLOVERA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
