/*
 * Numbers the password pop-up's controls consecutively, 1201 to 1203.
 */
#pragma once

enum PasswordpControl : int {
    PASSWORDP_PASSWORD = 1201,
    PASSWORDP_OK,
    PASSWORDP_CANCEL,
};
