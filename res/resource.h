// Resource ids shared by the .rc script and the code.
#pragma once

// Dialog templates
#define IDD_ABOUTBOX                100
// Dialog templates are looked up by type and number together, so these numbers must differ from
// each other but could equal a string's or a picture's.
#define IDD_TOVRINWENDRICK_DIALOG   102
#define IDD_EXECUTE_PROMPT_CHILD    129
#define IDD_EXECUTE_PROMPT          130
#define IDD_FEEDBACK_CHILD          131
#define IDD_FEEDBACK                132
#define IDD_PROMPT_CHILD            133
#define IDD_PROMPT                  134
#define IDD_WENDRICK_DIALOG         137

// Icon group and strings
#define IDR_MAINFRAME               128
// Strings are stored in blocks of sixteen: 101 / 16 + 1 puts this one in block 7, in a type of its
// own, apart from the dialog numbers around it.
#define IDS_ABOUTBOX                101

// System menu command of the about entry
#define IDM_ABOUTBOX                0x0010

// PNG pictures (resource type "PNG", language 2052)
#define IDB_MAIN_FRAME              138
// A picture id handed to CContentDialog as its background is also the key of the stretched copy
// kept for the whole process, so two different pictures must never share a number.
#define IDB_MAIN_BK                 139
// CCheckBoxBtn loads this picture and puts its id into the key of its kept drawings. The cell to
// show is cut out by check state, so a replacement picture must keep the same cell arrangement.
#define IDB_CHECKBOX_STRIP          140
// Four states in a row, 141 to 144: normal, hover, pressed, disabled.
#define IDB_MAIN_CLOSE_NORMAL       141
#define IDB_MAIN_CLOSE_HOVER        142
#define IDB_MAIN_CLOSE_PRESSED      143
#define IDB_MAIN_CLOSE_DISABLED     144
#define IDB_CREATE_NORMAL           145
#define IDB_CREATE_HOVER            146
#define IDB_CREATE_PRESSED          147
#define IDB_CREATE_DISABLED         148
#define IDB_PROGRESS_FRAME          149
#define IDB_PROGRESS_BK             150
#define IDB_MAIN_MIN_NORMAL         151
#define IDB_MAIN_MIN_HOVER          152
#define IDB_MAIN_MIN_PRESSED        153
#define IDB_MAIN_MIN_DISABLED       154
#define IDB_MORE_SOLUTIONS_NORMAL   155
#define IDB_MORE_SOLUTIONS_HOVER    156
#define IDB_MORE_SOLUTIONS_PRESSED  157
#define IDB_MORE_SOLUTIONS_DISABLED 158
#define IDB_MORE_TOOLS_NORMAL       159
#define IDB_MORE_TOOLS_HOVER        160
#define IDB_MORE_TOOLS_PRESSED      161
#define IDB_MORE_TOOLS_DISABLED     162
#define IDB_PROMPT_FRAME            163
#define IDB_PROMPT_BK               164
// Only three states here, with no disabled picture: 165 + 3 is 168, which already belongs to the
// prompt's close button.
#define IDB_CANCEL_NORMAL           165
#define IDB_CANCEL_HOVER            166
#define IDB_CANCEL_PRESSED          167
#define IDB_PROMPT_CLOSE_NORMAL     168
#define IDB_PROMPT_CLOSE_HOVER      169
#define IDB_PROMPT_CLOSE_PRESSED    170
#define IDB_NO_NORMAL               171
#define IDB_NO_HOVER                172
#define IDB_NO_PRESSED              173
#define IDB_CONFIRM_NORMAL          174
#define IDB_CONFIRM_HOVER           175
#define IDB_CONFIRM_PRESSED         176
#define IDB_YES_NORMAL              177
#define IDB_YES_HOVER               178
#define IDB_YES_PRESSED             179
#define IDB_FEEDBACK_FRAME          180
#define IDB_FEEDBACK_BK             181
#define IDB_FEEDBACK_CLOSE_NORMAL   182
#define IDB_FEEDBACK_CLOSE_HOVER    183
#define IDB_FEEDBACK_CLOSE_PRESSED  184
#define IDB_FEEDBACK_CLOSE_DISABLED 185
// 186 is left out before this run and 191 after it, so the first id of a button cannot be computed
// from the previous button's.
#define IDB_SOLVED_NORMAL           187
#define IDB_SOLVED_HOVER            188
#define IDB_SOLVED_PRESSED          189
#define IDB_SOLVED_DISABLED         190
#define IDB_UNSOLVED_NORMAL         192
#define IDB_UNSOLVED_HOVER          193
#define IDB_UNSOLVED_PRESSED        194
#define IDB_UNSOLVED_DISABLED       195

// Controls
#define IDC_PROGRESS_MESSAGE        1000
// A control's id arrives in the low word of WM_COMMAND's wParam, so it must fit in 16 bits and
// stay clear of the standard IDOK (1) and IDCANCEL (2).
#define IDC_FEEDBACK_MORE           1001
#define IDC_FEEDBACK_CLOSE          1002
#define IDC_FEEDBACK_SOLVED         1003
#define IDC_FEEDBACK_UNSOLVED       1004
#define IDC_PROMPT_CLOSE            1005
#define IDC_PROMPT_MESSAGE          1006
#define IDC_PROMPT_FIRST            1007
#define IDC_PROMPT_SECOND           1008
#define IDC_MAIN_CLOSE              1010
#define IDC_MAIN_MIN                1011
#define IDC_EDIT_SSID               1012
#define IDC_EDIT_PASSWORD           1013
#define IDC_CHECK_AGREE             1014
#define IDC_STATIC_VERSION          1015
#define IDC_BTN_CREATE              1016
#define IDC_BTN_MORE_TOOLS          1017
#define IDC_LINK_AGREEMENT          1018
#define IDC_LINK_FEEDBACK           1019
