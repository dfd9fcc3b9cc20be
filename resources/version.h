/*
 * The program's version, as four numbers and as matching text.
 */
#pragma once

#define SKYVANE_VERSION_NUMBERS 0, 9, 0, 0
#define SKYVANE_VERSION_TEXT "0.9.0.0"
