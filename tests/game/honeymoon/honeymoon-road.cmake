# The honeymoon road as a script for a headless run (started at the honeymoon menu): the hub's
# sunscreen, the bride's back (the chooser, then shower, cream and rubbing), the bride's front,
# the sun bath and its cream, the groom's back and front, back at the hub, then swimming to
# its end and Next. The care phases take hundreds of move events, so the script is written out
# here, at configure time, from one line per gesture.
#
# Points are design points where the finger lands: the scenes are shrunk to 0.8 in x about the
# window centre, so a layer point (x, y) shows at (512 + 0.8 (x - 512), y). Times are in ms.

set(_road "")
set(_clock 0)

# "S.mmm" from milliseconds.
function(_road_time ms out)
  math(EXPR s "${ms} / 1000")
  math(EXPR m "${ms} % 1000")
  string(LENGTH "${m}" len)
  if(len EQUAL 1)
    set(m "00${m}")
  elseif(len EQUAL 2)
    set(m "0${m}")
  endif()
  set(${out} "${s}.${m}" PARENT_SCOPE)
endfunction()

function(_road_line ms phase x y)
  _road_time(${ms} t)
  set(_road "${_road}{\"t\":${t},\"touch\":\"${phase}\",\"id\":0,\"x\":${x},\"y\":${y}}\n" PARENT_SCOPE)
endfunction()

# Waits `ms` before the next gesture.
macro(road_wait ms)
  math(EXPR _clock "${_clock} + ${ms}")
endmacro()

# A tap at (x, y), then `after` ms.
macro(road_tap x y after)
  _road_line(${_clock} down ${x} ${y})
  math(EXPR _up "${_clock} + 50")
  _road_line(${_up} up ${x} ${y})
  road_wait(${after})
endmacro()

# Takes the tool at (x, y), moves `count` times over the body at (bx, by) (a point to either
# side in turn, all in one frame: each is still its own move event), lets go; then `after` ms.
macro(road_rub x y bx by count after)
  _road_line(${_clock} down ${x} ${y})
  math(EXPR _move "${_clock} + 50")
  _road_time(${_move} _t)
  math(EXPR _left "${bx} - 1")
  math(EXPR _right "${bx} + 1")
  foreach(_i RANGE 1 ${count})
    math(EXPR _odd "${_i} % 2")
    if(_odd)
      set(_x ${_left})
    else()
      set(_x ${_right})
    endif()
    string(APPEND _road "{\"t\":${_t},\"touch\":\"move\",\"id\":0,\"x\":${_x},\"y\":${by}}\n")
  endforeach()
  math(EXPR _up "${_clock} + 100")
  _road_line(${_up} up ${bx} ${by})
  road_wait(${after})
endmacro()

# The honeymoon menu: the hub's thumbnail (layer (180, 536)); 0.5 s, then a 1-s round fade.
road_wait(1500)
road_tap(246 536 2000)
# The hub: the sunscreen button (layer (702, 199)); 1 s, then a 1-s round fade.
road_tap(664 199 2500)
# The bride's back: bottle 1 of the chooser (layer (415, 450)); it closes 1.5 s later.
road_tap(434 450 2000)
# Shower (its box about layer (862, 594)), cream (at (900, 550), anchor (0.5, 0.7)) and the
# hand (520, 200), each rubbed over the body (layer (510, 330)) past the end of its phase.
road_rub(792 594 510 330 60 1500)
road_rub(822 514 510 330 470 1500)
road_rub(518 200 510 330 1000 3500)
# The bride's front (its shower in at 2 s): shower, cream and hand at layer (900, 550) and
# (520, 200), over the body (layer (500, 322)); 1 s after the rubbing the choice shows.
road_wait(500)
road_rub(822 550 502 322 120 1500)
road_rub(822 550 502 322 470 1500)
road_rub(518 200 502 322 1000 1500)
# The sun bath button (layer (702, 199)); 0.3 s, then a 1-s round fade.
road_tap(664 199 2000)
# The sun bath: the cream (layer (550, 530)) once its pop-up has grown in at 8.5 s.
road_wait(9000)
road_tap(542 530 2500)
# The groom's back: its tools cannot be taken while they move, so each waits for its flight.
road_wait(500)
road_rub(792 594 510 340 60 1500)
road_rub(822 514 510 340 470 1500)
road_rub(518 200 510 340 1000 3500)
# The groom's front, over the body (layer (555, 345)); at the end back to the hub.
road_wait(500)
road_rub(822 550 546 345 120 1500)
road_rub(822 550 546 345 470 1500)
road_rub(518 200 546 345 1000 2500)
# The hub again: the swimming button (layer (322, 199)); 0.5 s, then a 1-s round fade.
road_wait(500)
road_tap(360 199 2500)
# Swimming: the groom (layer (650, 40)) starts the 16-s dive chain; then Next (layer (1084, 705)).
road_tap(622 40 17500)
road_tap(970 705 3000)

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/honeymoon-road.jsonl "${_road}")
_road_time(${_clock} HONEYMOON_ROAD_SECONDS)
