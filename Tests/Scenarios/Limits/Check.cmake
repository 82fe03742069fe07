# Scripts that ask the engine for far more than it can give, several cases to
# a run: a particle system whose speed, rate and particle limit are each
# allowed but whose product is not; lines of edges at the most points a line
# may have, destroyed at once, by a level change and by the quit, and one of
# more points; a chain of 5,000 nested game objects switched off, on, moved
# and destroyed, with a stack too small for a walk that recurses once per
# level; an audio clip's reader that throws; a synchronous level load while
# an asynchronous one holds its activation. Each is answered by one message
# and the run goes on to its end.
set(NOTHING_DRAWN TRUE)
find_program(PRLIMIT prlimit REQUIRED)
# The heavier cases run alone, so that each run stays short.
set(output)
foreach(cases "particles,reader,loadlevel" "edges" "chain")
    set(ENV{LIMITS_CASES} "${cases}")
    string(TIMESTAMP start "%s")
    run_player(run FRAMES 10 TIMEOUT 60 LAUNCHER ${PRLIMIT} --stack=262144)
    string(TIMESTAMP end "%s")
    math(EXPR seconds "${end} - ${start}")
    message("the run of ${cases} took about ${seconds} s")
    expect_line("${run}" "ended normally")
    expect_no_line_repeated("${run}" 10)
    string(APPEND output "${run}")
endforeach()

expect_line("${output}" "^Particle system update cut short: its steps times its live particles are more work than one update may take")
expect_line("${output}" "^particles: frame 3 ")

expect_line("${output}" "^EdgeCollider2D: the line has 200000 points, more than 65536")
expect_line("${output}" "^edges: a line of 65536 points destroyed in [0-9]+ ms$")

expect_line("${output}" "^chain: 5000 deep, leaf active False then True, at x 2 after [0-9]+ ms$")
expect_line("${output}" "^chain: destroyed in [0-9]+ ms$")

expect_line("${output}" "^reader: made True, the reader was called 1 times$")
expect_line("${output}" "^InvalidOperationException: the reader fails$")

expect_line("${output}" "^A level load that must finish now waits for an asynchronous level load whose scene activation is held \\(allowSceneActivation is false\\): the held level is activated first$")
expect_line("${output}" "^second level started$")
