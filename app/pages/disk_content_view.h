// The content host of the main window (control 1190): the one plain child
// window that carries every page control and is scrolled by moving them.
// It paints what lies behind them through the dialog's painter, and it sends
// its children's commands, notifications, owner-draw and colour requests on
// to the dialog unchanged, so that the dialog's message map and its surface
// colours serve the controls moved here as if they were its own children.
#pragma once

#include "framework/framework.h"

class CSorvadeDlg;

class DiskContentView : public CWnd {
 public:
  DiskContentView() = default;
  ~DiskContentView() override;

  // The dialog the host works for; until it is set the host is a plain window.
  void SetOwnerDialog(CSorvadeDlg* dialog) { m_dialog = dialog; }
  CSorvadeDlg* owner_dialog() const { return m_dialog; }

  // The visible child with WS_EX_CONTROLPARENT (dialog navigation enters it),
  // on a class of its own with double clicks and the arrow cursor.
  BOOL Create(const CString& windowName, const RECT& rect, CWnd* parent, UINT id);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CSorvadeDlg* m_dialog = nullptr;
};
