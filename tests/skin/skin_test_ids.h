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
// Tests request this id to make a load fail, so it must stay without a picture.
#define IDT_MISSING       2099

#define IDD_SKIN_TEST     3000
// Bind ties each control id to its object; clicks are recorded under the same ids.
#define IDC_T_PNG         1001
#define IDC_T_IMAGE       1002
#define IDC_T_CHECK       1003
#define IDC_T_TEXT        1004
#define IDC_T_INFO        1005
