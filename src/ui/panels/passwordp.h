#pragma once

enum PasswordpControl : int {
    PASSWORDP_PASSWORD = 1201,
};
