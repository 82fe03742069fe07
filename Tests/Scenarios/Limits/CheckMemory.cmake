# Scripts that ask for more memory than the process may have (its address
# space is limited to 2.5 GB): audio clips of 256 MB each, kept, until one
# is refused with an exception to the script; an engine list reserved past
# the 2^30 elements its doubling reaches, which the script sees fail for
# want of memory instead of looping. The run goes on to its end.
set(NOTHING_DRAWN TRUE)
find_program(PRLIMIT prlimit REQUIRED)
set(ENV{LIMITS_CASES} "clips,enginelist")
run_player(output FRAMES 5 TIMEOUT 60 LAUNCHER ${PRLIMIT} --as=2500000000)
expect_line("${output}" "^clips: clip [0-9]+ refused with ArdynException: The audio clip 'big[0-9]+' of 67108864 frames of 1 channels was not made: its samples \\(268435456 bytes\\) could not be allocated$")
expect_line("${output}" "^enginelist: out of memory$")
expect_line("${output}" "^enginelist: a negative size is refused$")
expect_no_line("${output}" "Could not allocate memory")
expect_line("${output}" "ended normally")
expect_no_line_repeated("${output}" 10)
