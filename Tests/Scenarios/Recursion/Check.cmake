# Scripts that call back into themselves through the engine without end: a
# message to itself, a coroutine that starts itself, Awake instantiating its
# own game object, OnDestroy destroying a new object with the same OnDestroy.
# Each recursion is refused at the engine's depth limit with an error naming
# the call, the scripts see the call return, and the player runs on and ends
# cleanly instead of running out of stack. And a script whose recursion runs
# the stack out, in managed code or with an engine call at every level, gets
# a StackOverflowException every time, not only the first.
run_player(output FRAMES 6)
expect_line("${output}" "^message recursion ended at depth 6[0-9]$")
expect_line("${output}" "^coroutine recursion ended at depth 6[0-9]$")
expect_line("${output}" "^instantiate recursion made 6[0-9] copies$")
expect_line("${output}" "^destroy recursion ended at depth 6[0-9]$")
# The destroy recursion's OnDestroy adds a behaviour before it destroys:
# whichever of the two calls comes at the limit is refused.
foreach(call "SendMessage 'Again' on 'MessagesItself'" "StartCoroutine on 'CoroutineStartsItself'"
        "Instantiate on 'InstantiatesItselfInAwake" "(DestroyImmediate|AddComponent) on 'Again'")
    expect_line("${output}" "^${call}.* is refused: calls from scripts into the engine nest 64 deep")
endforeach()
foreach(frame 1 2 3)
    expect_line("${output}" "^stack overflow ${frame} caught by the script$")
endforeach()
expect_line("${output}" "^StackOverflowException: ")
expect_line("${output}" "^the script runs on after its stack overflows$")
expect_no_line("${output}" "Stack overflow in unmanaged")
expect_line("${output}" "ended normally")
