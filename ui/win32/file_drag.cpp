/*
 * Starts a shell drag of files, offered as copies. Each path is parsed into an absolute item ID
 * list, the shell folder of the first item's parent gives one data object for all their last IDs,
 * and DoDragDrop runs the drag with a drop source that lives on the stack.
 */
#include "ui/win32/file_drag.h"

#include <ole2.h>
#include <shlobj.h>

#include "platform/win32/wide_text.h"

namespace ui::win32 {

namespace {

class drop_source : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == IID_IUnknown || id == IID_IDropSource) {
      *object = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack for one drag: the count is not what frees it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    // Escape or the right button cancels the drag. Releasing the left button drops. Otherwise the
    // drag goes on.
    if (escape || (keys & MK_RBUTTON)) return DRAGDROP_S_CANCEL;
    if (!(keys & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

bool drag_files(HWND owner, const std::vector<std::string>& files) {
  if (files.empty()) return false;
  std::vector<PIDLIST_ABSOLUTE> items;
  for (const std::string& file : files) {
    PIDLIST_ABSOLUTE item = nullptr;
    // A path that fails to parse is left out without notice.
    if (SUCCEEDED(SHParseDisplayName(platform::widen(file).c_str(), nullptr, &item, 0, nullptr))) items.push_back(item);
  }
  bool dragged = false;
  IShellFolder* folder = nullptr;
  PCUITEMID_CHILD first = nullptr;
  if (!items.empty() && SUCCEEDED(SHBindToParent(items.front(), IID_IShellFolder, reinterpret_cast<void**>(&folder), &first))) {
    std::vector<PCUITEMID_CHILD> children;
    // GetUIObjectOf takes IDs relative to `folder`, so the last ID of each absolute list is
    // passed.
    for (const PIDLIST_ABSOLUTE item : items) children.push_back(ILFindLastID(item));
    IDataObject* data = nullptr;
    if (SUCCEEDED(folder->GetUIObjectOf(owner, static_cast<UINT>(children.size()), children.data(), IID_IDataObject,
                                        nullptr, reinterpret_cast<void**>(&data)))) {
      drop_source source;
      DWORD effect = DROPEFFECT_NONE;
      DoDragDrop(data, &source, DROPEFFECT_COPY, &effect);
      data->Release();
      // True once the drag ran, whether or not anything was dropped.
      dragged = true;
    }
    folder->Release();
  }
  // Each parsed list is freed here, after the data object and the folder are released.
  for (const PIDLIST_ABSOLUTE item : items) CoTaskMemFree(item);
  return dragged;
}

}  // namespace ui::win32
