// Resource ids of the skin tests' own pictures and dialog.
#pragma once
#define IDT_BTN_NORMAL    2001
#define IDT_BTN_HOVER     2002
#define IDT_BTN_PRESSED   2003
#define IDT_BTN_DISABLED  2004
#define IDT_IMG_NORMAL    2011
#define IDT_IMG_HOVER     2012
#define IDT_IMG_PRESSED   2013
#define IDT_IMG_DISABLED  2014
#define IDT_IMG_EDGE      2015
#define IDT_STRIP         2020
#define IDT_BK            2030
#define IDT_JUNK          2040
#define IDT_PNG_AS_RCDATA 2041
#define IDT_CLEAR         2050
#define IDT_MISSING       2099

#define IDD_SKIN_TEST     3000
#define IDC_T_PNG         1001
#define IDC_T_IMAGE       1002
#define IDC_T_CHECK       1003
#define IDC_T_TEXT        1004
#define IDC_T_INFO        1005

// The tool's own pictures, for drawings compared at the real sizes and scales.
#define IDT_R_MAIN_BK       2101
#define IDT_R_PROMPT_BK     2102
#define IDT_R_PROGRESS_BK   2103
#define IDT_R_CREATE_N      2111
#define IDT_R_CREATE_H      2112
#define IDT_R_CREATE_P      2113
#define IDT_R_CREATE_D      2114
#define IDT_R_MORE_N        2121
#define IDT_R_MORE_H        2122
#define IDT_R_MORE_P        2123
#define IDT_R_MORE_D        2124
#define IDT_R_CLOSE_N       2131
#define IDT_R_CLOSE_H       2132
#define IDT_R_CLOSE_P       2133
#define IDT_R_CLOSE_D       2134
#define IDT_R_YES_N         2141
#define IDT_R_YES_H         2142
#define IDT_R_YES_P         2143
