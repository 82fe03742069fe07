# The kit's meters, scrollbars, scrollable areas, drop-down lists and text
# fields in the real player, headless, at time scale 0: hovered, turned,
# touched and typed into by KitUIScroll.input, one case after another. Each
# case prints exactly the lines given, in their order and frames.
run_player(output FRAMES 870 INPUT KitUIScroll.input ARGS -screen 960x540)

# expect_case(<case> <line>...): the case's lines but its "begins".
function(expect_case name)
    string(REGEX MATCHALL "ui ${name} [^\n]*" found "${output}")
    list(FILTER found EXCLUDE REGEX "^ui ${name} begins @")
    if(NOT "${found}" STREQUAL "${ARGN}")
        string(REPLACE ";" "\n  " found "${found}")
        string(REPLACE ";" "\n  " expected "${ARGN}")
        message(FATAL_ERROR "case ${name} printed\n  ${found}\nnot\n  ${expected}")
    endif()
endfunction()

# Unfolded from code, the selected row 0 looks hovered; the mouse over row 1
# clears row 0's look, over row 2 row 1's, and off the rows row 2's. The
# rows are clones of the template, labelled, 0.5 apart from 0.5 below the
# button.
expect_case(ddhover
    "ui ddhover changed 0 zero shown zero @20"
    "ui ddhover row0 highlight True @20"
    "ui ddhover rows zero@1 one@0.5 two@0 active 3 @20"
    "ui ddhover row0 highlight False @27"
    "ui ddhover row1 highlight True @27"
    "ui ddhover row1 highlight False @30"
    "ui ddhover row2 highlight True @30"
    "ui ddhover row2 highlight False @33")

# The wheel over A, which has no scrollbar: back at 0 changes nothing,
# forward steps 0.1, and at 0.95 a step stops at 1 and a further one raises
# nothing. Over B the steps go through its scrollbar, and A hears none.
expect_case(wheel
    "ui wheel A scrolled 0.1 @46"
    "ui wheel A scrolled 0.2 @48"
    "ui wheel A set 0.95 @50"
    "ui wheel A scrolled 0.95 @50"
    "ui wheel A scrolled 1 @52"
    "ui wheel B scrolled 0.1 bar 0.1 @58"
    "ui wheel B scrolled 0 bar 0 @60")

# 1.5 stores 1 and completes once (subscribers, then the message); 1 again
# announces nothing; 0.5 then 1 completes again; the clipped sprite follows,
# the bar beside it does not. A sliced bar at 0 is its two borders wide (2 x
# 0.2 of 20 pixels), and keeps its height. Without a target the completion
# is still heard.
expect_case(meter
    "ui meter M1 Completed @70"
    "ui meter Target got OnComplete from M1 @70"
    "ui meter M1 set 1.5 value 1 clip 1 bar 0.7 @70"
    "ui meter M1 set 1 value 1 clip 1 bar 0.7 @70"
    "ui meter M1 set 0.5 value 0.5 clip 0.5 bar 0.7 @70"
    "ui meter M1 Completed @70"
    "ui meter Target got OnComplete from M1 @70"
    "ui meter M1 set 1 value 1 clip 1 bar 0.7 @70"
    "ui meter M2 value 0 size 8 x 10 width 0.08 @70"
    "ui meter M2 value 0.5 size 54 x 10 width 0.54 @70"
    "ui meter M2 value 1 size 100 x 10 width 1 @70"
    "ui meter M3 bar 0.25 @70"
    "ui meter M3 Completed @70")

# 1.5 stores 1, raises and sends, and the same value raises and sends again;
# a vertical thumb at 1 sits at -travel, a horizontal one at +travel.
expect_case(bar
    "ui bar S1 scrolled 1 @80"
    "ui bar Target got OnScroll 1 @80"
    "ui bar S1 thumb y -2 @80"
    "ui bar S1 scrolled 1 @80"
    "ui bar Target got OnScroll 1 @80"
    "ui bar S2 thumb x 2 @80")

# At time scale 0, the forward button of a horizontal scrollbar at 1 with
# step scale 2 held: 0.8 at once, 0.6 at 0.6 s, 0.4 at 1.2 s, 0 from 2 s on;
# the lift ends the repeat. Pressed again and slid off, it steps once and
# never again.
expect_case(repeat
    "ui repeat Forward Pressed @100"
    "ui repeat Forward Unpressed @250"
    "ui repeat Forward Clicked @250"
    "ui repeat Forward Released @250"
    "ui repeat reads 0.8 0.6 0.4 0 steady True held True @255"
    "ui repeat Forward Pressed @260"
    "ui repeat Forward Unpressed @265"
    "ui repeat value after sliding off 0.8 @266"
    "ui repeat Forward Released @330"
    "ui repeat changes while held off the button 0 value 0.8 @340")

# The track jumps the thumb under the finger (0.75); the held thumb lights
# both step buttons until its release, and follows the finger keeping where
# it was taken (0.2 above its origin: 0.95, not 1).
expect_case(thumb
    "ui thumb scrolled 0.75 @355"
    "ui thumb thumb at y -1.5 held False @355"
    "ui thumb Back over True @360"
    "ui thumb Forward over True @360"
    "ui thumb scrolled 0.95 @363"
    "ui thumb thumb at y -1.9 held True @363"
    "ui thumb Back over False @366"
    "ui thumb Forward over False @366")

# The content growing from 10 to 30 in a window of 5 at value 1 keeps its
# offset 5 (value 0.2); a set to the current value puts the content and the
# scrollbar back and raises nothing.
expect_case(areacode
    "ui areacode C2 offset 5 value 1 @380"
    "ui areacode C2 grown offset 5 value 0.2 @380"
    "ui areacode C3 offset 2.5 bar 0.5 raised 0 before 1 @380")

# A drag of 0.015 clicks the button under the finger and scrolls nothing; one
# of 0.03 starts a swipe, which ends the button's press unclicked; held
# still, it is released at rest. With the initial lengths (1 and 1) there is
# no swipe and the scrollbar is hidden.
expect_case(areadrag
    "ui areadrag Button Pressed @392"
    "ui areadrag Button Unpressed @396"
    "ui areadrag Button Clicked @396"
    "ui areadrag Button Released @396"
    "ui areadrag D after the small drag value 0 offset 0 @398"
    "ui areadrag Button Pressed @400"
    "ui areadrag Button Unpressed @402"
    "ui areadrag D scrolled 0.006 offset 0.03 @402"
    "ui areadrag Button Released @406"
    "ui areadrag D after the drag value 0.006 swiping False @418"
    "ui areadrag C1 value 0 offset 0 scrollbar active False @425")

# After the release the content keeps moving, each step v dt 20 with v
# shrinking by 1 - 2.5 dt a frame of UI time (dt 1/30 s here), until rest.
expect_case(flick
    "ui flick step 2/60 s ratios 0.917 0.917 0.917 0.917 0.917 as the factor True moved on True at rest True @560")

# Flicks past either end spring back to exactly 0 and exactly the end.
expect_case(edge
    "ui edge E low past True value 0 exact True at rest True @640"
    "ui edge E high past True value 1 exact True at rest True @720")

# Five entries: 9 selects 4 and -1 selects 0, each application raising and
# sending. Three entries after RefreshRows hide the two surplus rows and
# keep them. The button unfolds, folds, unfolds; a click on the selected row
# still raises and sends, and folds the list.
expect_case(dropdown
    "ui dropdown changed 0 e0 shown e0 @730"
    "ui dropdown Target got OnSelection e0 @730"
    "ui dropdown changed 4 e4 shown e4 @730"
    "ui dropdown Target got OnSelection e4 @730"
    "ui dropdown changed 0 e0 shown e0 @730"
    "ui dropdown Target got OnSelection e0 @730"
    "ui dropdown Button Pressed @730"
    "ui dropdown Button Unpressed @730"
    "ui dropdown Button Clicked @730"
    "ui dropdown Button Released @730"
    "ui dropdown unfolded active 5 @730"
    "ui dropdown changed 0 a shown a @730"
    "ui dropdown Target got OnSelection a @730"
    "ui dropdown shorter rows 5 active 3 @730"
    "ui dropdown Button Pressed @730"
    "ui dropdown Button Unpressed @730"
    "ui dropdown Button Clicked @730"
    "ui dropdown Button Released @730"
    "ui dropdown changed 1 b shown b @730"
    "ui dropdown Target got OnSelection b @730"
    "ui dropdown folded active 0 expanded False @730"
    "ui dropdown Button Pressed @735"
    "ui dropdown Button Unpressed @736"
    "ui dropdown Button Clicked @736"
    "ui dropdown Button Released @736"
    "ui dropdown expanded True active 3 @738"
    "ui dropdown Button Pressed @740"
    "ui dropdown Button Unpressed @741"
    "ui dropdown Button Clicked @741"
    "ui dropdown Button Released @741"
    "ui dropdown expanded False active 0 @743"
    "ui dropdown Button Pressed @745"
    "ui dropdown Button Unpressed @746"
    "ui dropdown Button Clicked @746"
    "ui dropdown Button Released @746"
    "ui dropdown changed 1 b shown b @751"
    "ui dropdown Target got OnSelection b @751"
    "ui dropdown expanded False active 0 @755")

# The placeholder shows while the field is empty and idle. Tapped, it is
# selected (cursor and selected look) and mirrors the on-screen keyboard,
# which the scripted text and keys type into: a delete, then 34 more
# characters keep the first 30 and show the last 10 that fit; Return
# deselects it. The other item alone changes nothing; tapped while the
# field is selected, it deselects it; the field tapped again stays
# selected. Emptied, the placeholder is back; a delete on the empty text
# changes nothing. Keyboard text raises no TextChanged.
expect_case(text
    "ui text text '' shown '' label False focus False placeholder True 'Name' selected look False cursor False @770"
    "ui text text '' shown '' label True focus True placeholder False 'Name' selected look True cursor True at -0.896 @776"
    "ui text text 'abc' shown 'abc' label True focus True placeholder False 'Name' selected look True cursor True at -0.616 @780"
    "ui text text 'ab' shown 'ab' label True focus True placeholder False 'Name' selected look True cursor True at -0.716 @783"
    "ui text text 'abcdefghijklmnopqrstuvwxyz0123' shown 'uvwxyz0123' label True focus True placeholder False 'Name' selected look True cursor True at 0.084 @786"
    "ui text text 'abcdefghijklmnopqrstuvwxyz0123' shown 'uvwxyz0123' label True focus False placeholder False 'Name' selected look False cursor False @790"
    "ui text Other Pressed @795"
    "ui text Other Unpressed @796"
    "ui text Other Clicked @796"
    "ui text Other Released @796"
    "ui text text 'abcdefghijklmnopqrstuvwxyz0123' shown 'uvwxyz0123' label True focus True placeholder False 'Name' selected look True cursor True at 0.084 @801"
    "ui text Other Pressed @805"
    "ui text text 'abcdefghijklmnopqrstuvwxyz0123' shown 'uvwxyz0123' label True focus False placeholder False 'Name' selected look False cursor False @805"
    "ui text Other Unpressed @806"
    "ui text Other Clicked @806"
    "ui text Other Released @806"
    "ui text text 'abcdefghijklmnopqrstuvwxyz0123' shown 'uvwxyz0123' label True focus True placeholder False 'Name' selected look True cursor True at 0.084 @811"
    "ui text text 'abcdefghijklmnopqrstuvwxyz0123' shown 'uvwxyz0123' label True focus False placeholder False 'Name' selected look False cursor False @820"
    "ui text emptied @825"
    "ui text text '' shown '' label False focus False placeholder True 'Name' selected look False cursor False @825"
    "ui text text '' shown '' label True focus True placeholder False 'Name' selected look True cursor True at -0.896 @829"
    "ui text text '' shown '' label False focus False placeholder True 'Name' selected look False cursor False @836")

# Masks: an empty passwordChar gives "*", "#" gives "#", "ab" gives "a".
expect_case(password
    "ui password masks '' *** '#' ### 'ab' aaa @850")

expect_no_line("${output}" "TextChanged")
expect_no_line("${output}" "Exception")
expect_line("${output}" "^ui all cases done @860")
