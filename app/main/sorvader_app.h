// The application object: it runs the main dialog modally and ends the
// process when the dialog closes.
#pragma once

#include "framework/framework.h"

class CSorvadeGuiApp : public CWinApp {
 public:
  CSorvadeGuiApp() : CWinApp(nullptr) {}
  ~CSorvadeGuiApp() override = default;

  BOOL InitInstance() override;
};

extern CSorvadeGuiApp theApp;
