/*
 * Numbers the large colour-number window's controls consecutively, starting at 301.
 */
#pragma once

enum ColbigpControl : int {
    COLBIGP_ID = 301,
    COLBIGP_COLNO,
};
