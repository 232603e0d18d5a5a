/*
 * Numbers the large colour-group window's controls consecutively, starting at 601.
 */
#pragma once

enum GrpbigpControl : int {
    GRPBIGP_ID = 601,
    GRPBIGP_GROUP,
};
