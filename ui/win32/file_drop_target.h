#pragma once
// Files dropped on a window by an OLE drag (the shell's, another program's,
// or Wine's for a drag from a Linux file manager): the window hears the
// native paths and the place, in its client coordinates, once the drag has
// ended. A window's WM_DROPFILES serves only the older kind of drag.
#include <windows.h>
#include <ole2.h>

#include <functional>
#include <string>
#include <vector>

namespace ui::win32 {

class file_drop_target : public IDropTarget {
 public:
  using dropped = std::function<void(const std::vector<std::string>& paths, POINT client_at)>;
  // `refuse` says whether a drag must not drop here now (the window's own rows).
  file_drop_target(HWND window, dropped on_drop, std::function<bool()> refuse);
  ~file_drop_target();
  file_drop_target(const file_drop_target&) = delete;
  file_drop_target& operator=(const file_drop_target&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  // Owned by the window: registered while it lives, revoked before it goes.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;

 private:
  HWND window_;
  dropped on_drop_;
  std::function<bool()> refuse_;
  bool registered_ = false;
  bool has_files_ = false;
};

}  // namespace ui::win32
