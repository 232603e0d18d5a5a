/*
 * Numbers the table attributes page's controls consecutively, 1401 to 1408.
 */
#pragma once

enum TapControl : int {
    TAP_COLORMODE = 1401,
    TAP_ROW,
    TAP_COLOR,
    TAP_SETROWCOLOR,
    TAP_TABLE,
    TAP_SAVE,
    TAP_LOAD,
    TAP_SETSTARTUP,
};
