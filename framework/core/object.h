// The root of the framework's classes: run-time class information (the class
// name a class reports of itself) and the exception types that window code
// may raise.  Exceptions never leave a window procedure: the framework's
// window procedure catches them (see window/wnd.h).
#pragma once

#include <exception>

#include "framework/core/platform.h"

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;
  bool IsDerivedFrom(const CRuntimeClass* base) const noexcept;
};

#define RUNTIME_CLASS(class_name) (&class_name::classInfo##class_name)

// Declares that a class reports its own run-time class.
#define DECLARE_DYNAMIC(class_name)                         \
 public:                                                    \
  static const CRuntimeClass classInfo##class_name;         \
  const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                         \
  const CRuntimeClass class_name::classInfo##class_name = {#class_name, RUNTIME_CLASS(base_class_name)}; \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

class CObject {
public:
  static const CRuntimeClass classInfoCObject;
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  bool IsKindOf(const CRuntimeClass* runtimeClass) const;

protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// Exceptions of the framework.  ReportError shows the text to the user; the
// window procedure calls it for an exception that escapes a handler.
class CException : public std::exception {
public:
  const char* what() const noexcept override;
  // The text shown to the user (Chinese and English).
  virtual const wchar_t* GetErrorText() const noexcept;
};

// A resource of the program (template, icon, picture, window) could not be had.
class CResourceException : public CException {
public:
  const char* what() const noexcept override;
  const wchar_t* GetErrorText() const noexcept override;
};

class CMemoryException : public CException {
public:
  const char* what() const noexcept override;
  const wchar_t* GetErrorText() const noexcept override;
};

class CNotSupportedException : public CException {
public:
  const char* what() const noexcept override;
  const wchar_t* GetErrorText() const noexcept override;
};

[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();

// How the framework tells the user of an error that a handler could not
// handle.  The default shows a message box with the error icon; tests install
// a recorder so that no box waits for a click.
using AfxErrorReporter = void (*)(HWND owner, const wchar_t* text);
AfxErrorReporter AfxSetErrorReporter(AfxErrorReporter reporter);
void AfxReportError(HWND owner, const wchar_t* text);
