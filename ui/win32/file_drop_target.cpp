/*
 * Takes OLE drags whose data carries a file list (CF_HDROP) and passes the dropped paths to the
 * window's callback. The constructor registers the object as the window's drop target, and the
 * destructor revokes it only if that registration succeeded. OLE then calls DragEnter, DragOver as
 * the mouse moves, and finally DragLeave or Drop. Only DragEnter sees the data, so it keeps the
 * answer in has_files_. The refuse callback and the window's enabled state are checked again at
 * every step.
 */
#include "ui/win32/file_drop_target.h"

#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace ui::win32 {

namespace {

// The shell's file list: an HDROP handle in global memory, with lindex -1 asking for all of the
// data.
FORMATETC file_list_format() { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

}  // namespace

file_drop_target::file_drop_target(HWND window, dropped on_drop, std::function<bool()> refuse)
    : window_(window), on_drop_(std::move(on_drop)), refuse_(std::move(refuse)) {
  // Fails without OLE in this thread (a test's window): WM_DROPFILES still serves.
  registered_ = SUCCEEDED(RegisterDragDrop(window_, this));
}

file_drop_target::~file_drop_target() {
  if (registered_) RevokeDragDrop(window_);
}

HRESULT STDMETHODCALLTYPE file_drop_target::QueryInterface(REFIID id, void** object) {
  if (id == IID_IUnknown || id == IID_IDropTarget) {
    *object = static_cast<IDropTarget*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE file_drop_target::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  FORMATETC format = file_list_format();
  // A null data object counts as no files, and so does any QueryGetData result other than S_OK.
  has_files_ = data && data->QueryGetData(&format) == S_OK;
  *effect = has_files_ && !refuse_() && IsWindowEnabled(window_) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE file_drop_target::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = has_files_ && !refuse_() && IsWindowEnabled(window_) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE file_drop_target::DragLeave() {
  has_files_ = false;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE file_drop_target::Drop(IDataObject* data, DWORD, POINTL at, DWORD* effect) {
  *effect = DROPEFFECT_NONE;
  has_files_ = false;
  // These are checked again because refusal or the window's state may have changed since the last
  // DragOver. Returning early leaves the effect at DROPEFFECT_NONE.
  if (!data || refuse_() || !IsWindowEnabled(window_)) return S_OK;
  FORMATETC format = file_list_format();
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return S_OK;
  std::vector<std::string> paths;
  if (const auto drop = static_cast<HDROP>(medium.hGlobal)) {
    // The all-ones index asks for the number of files, not for a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT k = 0; k < count; ++k) {
      // With a null buffer the call gives the length without the terminator, so one more character
      // makes room for it. The second call returns the characters copied, and the resize drops the
      // terminator.
      std::wstring path(DragQueryFileW(drop, k, nullptr, 0) + 1, L'\0');
      path.resize(DragQueryFileW(drop, k, path.data(), static_cast<UINT>(path.size())));
      paths.push_back(platform::narrow(path));
    }
  }
  ReleaseStgMedium(&medium);
  // A drop with no readable paths keeps the effect at none and never calls the callback.
  if (paths.empty()) return S_OK;
  // OLE gives the point in screen coordinates; the callback expects client ones.
  POINT client{at.x, at.y};
  ScreenToClient(window_, &client);
  *effect = DROPEFFECT_COPY;
  on_drop_(paths, client);
  return S_OK;
}

}  // namespace ui::win32
