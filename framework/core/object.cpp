/*
 * Walks static class records to answer what kind an object is, throws the framework's exceptions
 * with their bilingual user texts, and hands error text to one reporter function shared by the
 * whole process. IsKindOf starts from the record the object's own GetRuntimeClass returns and
 * follows the base pointers until CObject, whose null base ends the search. The reporter is
 * swapped and read atomically, so a thread may replace it while another reports.
 */
#include "framework/core/object.h"

#include <atomic>

const CRuntimeClass CObject::classInfoCObject = {"CObject", nullptr};

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const noexcept {
  for (const CRuntimeClass* current = this; current != nullptr; current = current->m_pBaseClass) {
    // Records are compared by address, not by name, and the walk begins with this, so a class
    // counts as derived from itself.
    if (current == base) return true;
  }
  return false;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return runtimeClass != nullptr && GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

const char* CException::what() const noexcept { return "window framework error"; }
const wchar_t* CException::GetErrorText() const noexcept {
  return L"发生内部错误，操作无法完成。\nAn internal error occurred; the operation could not be completed.";
}

const char* CResourceException::what() const noexcept { return "a required resource is unavailable"; }
const wchar_t* CResourceException::GetErrorText() const noexcept {
  return L"程序所需的资源不可用，窗口无法打开。\nA resource the program needs is unavailable; the window cannot be opened.";
}

const char* CMemoryException::what() const noexcept { return "out of memory"; }
const wchar_t* CMemoryException::GetErrorText() const noexcept {
  return L"内存不足，操作无法完成。\nOut of memory; the operation could not be completed.";
}

const char* CNotSupportedException::what() const noexcept { return "operation not supported"; }
const wchar_t* CNotSupportedException::GetErrorText() const noexcept {
  return L"不支持此操作。\nThis operation is not supported.";
}

void AfxThrowResourceException() { throw CResourceException(); }
void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }

namespace {

void ShowErrorBox(HWND owner, const wchar_t* text) {
  ::MessageBoxW(owner, text, L"Sorvader", MB_OK | MB_ICONERROR | (owner == nullptr ? MB_TASKMODAL : 0));
}

std::atomic<AfxErrorReporter> g_reporter{&ShowErrorBox};

}  // namespace

AfxErrorReporter AfxSetErrorReporter(AfxErrorReporter reporter) {
  // Null brings the message box back, so g_reporter never holds null and AfxReportError can call
  // it untested. The old reporter is returned for putting back later.
  return g_reporter.exchange(reporter != nullptr ? reporter : &ShowErrorBox);
}

void AfxReportError(HWND owner, const wchar_t* text) { g_reporter.load()(owner, text != nullptr ? text : L""); }
