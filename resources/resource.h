// Resource and control ids of the program (dialog templates in sorvader.rc;
// the controls from 1035 on are created at run time).  Read by windres too:
// nothing but #define lines here.
#pragma once

// Dialogs, icon and pictures.
#define IDD_MAIN_DIALOG 102
#define IDD_WRITE_CONFIRM 103
#define IDD_TARGET_PICKER 104
#define IDR_MAINFRAME 128
#define IDB_BRAND 129

// Main dialog, template controls.
#define IDC_SELECT_BY_LABEL 1001
#define IDC_SELECT_BY 1002
#define IDC_TARGET_LABEL 1003
#define IDC_TARGET 1004
#define IDC_REFRESH 1005
#define IDC_OPEN_IMAGE 1006
#define IDC_IMAGE_PATH 1007
#define IDC_UI_LANGUAGE_LABEL 1010
#define IDC_UI_LANGUAGE 1011
#define IDC_REPORT_LANGUAGE_LABEL 1012
#define IDC_REPORT_LANGUAGE 1013
#define IDC_TIMEOUT_LABEL 1014
#define IDC_TIMEOUT 1015
#define IDC_CAPACITY_CHECK 1016
#define IDC_INTEGRITY_CHECK 1017
#define IDC_COLLECT_FILE_LIST 1018
#define IDC_ANALYZE 1019
#define IDC_CANCEL_TASK 1020
#define IDC_PROGRESS 1021
#define IDC_STATUS 1022
#define IDC_REPORT_TABS 1023
#define IDC_TEXT_REPORT 1024
#define IDC_COPY 1026
#define IDC_EXPORT_TXT 1027
#define IDC_EXPORT_JSON 1028
#define IDC_EXPORT_CSV 1029
#define IDC_SCREEN_CAPACITY 1030

// Write confirmation (dialog 103).
#define IDC_CONFIRM_TARGET 1031
#define IDC_CONFIRM_WARNING 1032
#define IDC_CONFIRM_CONSENT 1033
#define IDC_CONFIRM_INTRO 1034

// Main dialog, controls created at run time.
#define IDC_JSON_REPORT 1035
#define IDC_SUMMARY_TEXT 1036
#define IDC_NAV_PRIMARY 1100
#define IDC_NAV_SECONDARY 1101
#define IDC_MODE_PHYSICAL_DISK 1102
#define IDC_MODE_DRIVE_LETTER 1103
#define IDC_VIEW_REPORT 1104
#define IDC_SCAN_SETTINGS 1105
#define IDC_WRITE_VERIFICATION 1106
#define IDC_THEME_MODE 1107
#define IDC_ISSUE_LIST 1108
#define IDC_CONTENT_SCROLLBAR 1109
#define IDC_VIEW_SUMMARY 1110
#define IDC_VIEW_ISSUES 1111
#define IDC_VIEW_TEXT 1112
#define IDC_VIEW_JSON 1113
#define IDC_PROMOTION_CARD 1114
#define IDC_BRAND 1115
#define IDC_CHOOSE_TARGET 1116

// Target picker (dialog 104), controls created at run time.
#define IDC_TARGET_LIST 1150
#define IDC_TARGET_HINT 1151
#define IDC_TARGET_EMPTY 1152
#define IDC_TARGET_SCROLLBAR 1153

// Main dialog, content host and labels.
#define IDC_CONTENT_HOST 1190
// The 54 labels of the pages: 1200 to 1253.
#define IDC_LABEL_FIRST 1200
#define IDC_LABEL_LAST 1253
