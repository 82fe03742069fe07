# Scripts that destroy their own game object at once and then throw, from
# every kind of script call: each exception is reported, the player runs on
# and ends cleanly.
run_player(output FRAMES 20)
foreach(when Awake OnEnable Start Update FixedUpdate LateUpdate "the first step of a coroutine" "a resumed coroutine" "a message")
    expect_line("${output}" "^self destroys in ${when}$")
    expect_line("${output}" "thrown after destroying itself in ${when}")
endforeach()
expect_line("${output}" "^the added behaviour is gone$")
expect_line("${output}" "^survivor still updating$")
# The message's second receiver went with the game object.
string(REGEX MATCHALL "self destroys in a message" messages "${output}")
list(LENGTH messages received)
if(NOT received EQUAL 1)
    message(FATAL_ERROR "the message reached ${received} receivers on a destroyed game object")
endif()
