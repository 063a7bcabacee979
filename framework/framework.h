// The window framework: our own small MFC-style class layer on Win32, with
// the classes and members the control library and the main window use.
//
//   core/     CString, CPoint/CSize/CRect, CObject and run-time class names,
//             the exception types and the error reporter
//   gdi/      CDC, CPaintDC, CClientDC, CWindowDC; CPen, CBrush, CFont,
//             CBitmap, CRgn; CImage (32-bit DIB sections, PNG through GDI+)
//   window/   CWnd with message maps (message_map.h), CWinApp and the entry point
//   dialog/   CDialog, CDialogEx, DDX_Control
//   controls/ CButton, CEdit, CStatic, CComboBox, CListBox, CScrollBar,
//             CProgressCtrl, CTabCtrl, CHeaderCtrl, CListCtrl, CToolTipCtrl
//   shell/    CFileDialog, CWaitCursor
#pragma once

#include "framework/core/object.h"
#include "framework/core/string.h"
#include "framework/core/types.h"
#include "framework/gdi/dc.h"
#include "framework/gdi/gdi_objects.h"
#include "framework/gdi/image.h"
#include "framework/window/wnd.h"
#include "framework/window/app.h"
#include "framework/dialog/dialog.h"
#include "framework/controls/controls.h"
#include "framework/shell/file_dialog.h"
#include "framework/shell/wait_cursor.h"
