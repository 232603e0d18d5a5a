/*
 * Numbers the teach table page's controls from 1701 up; inserting one renumbers those after it.
 */
#pragma once

enum TtpControl : int {
    TTP_TABLE = 1701,
    TTP_NO,
    TTP_AUTOINC,
    TTP_TEACHDATATO,
    TTP_SHOWTAUGHT,
    TTP_RESET,
};
