#include "ui/win32/report_box.h"

#include <algorithm>
#include <vector>

#include "platform/win32/wide_text.h"
#include "ui/report_lines.h"

namespace win32_ui {

namespace {

constexpr wchar_t class_name[] = L"Stowix_report_box";
// The text 4 pixels from the left and 8 from the top, as the program's
// styled message boxes always had it.
constexpr int margin = 4;
constexpr int top_margin = 8;
constexpr int button_width = 75;
constexpr int button_height = 23;
constexpr UINT text_format = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

struct laid_line {
  std::wstring label;
  std::wstring value;
  bool split = false;
  int top = 0;
  int height = 0;
};

struct report {
  HWND window = nullptr;
  HWND ok = nullptr;
  HFONT font = nullptr;
  std::wstring text;
  std::vector<laid_line> lines;
  int label_width = 0;  // the label column, to the next tab stop after the widest label
  int text_width = 0;
  bool done = false;
};

int width_of(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int height_of(HDC dc, const std::wstring& text, int width) {
  RECT area{0, 0, width, 0};
  const std::wstring shown = text.empty() ? L" " : text;  // an empty line keeps its height
  DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &area, text_format | DT_CALCRECT);
  return area.bottom - area.top;
}

// Columns and heights for a box whose text is at most `room` wide.
void lay_out(report& box, HDC dc, int room) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int tab = 8 * std::max<int>(1, metrics.tmAveCharWidth);
  int widest_label = 0;
  for (const laid_line& line : box.lines)
    if (line.split) widest_label = std::max(widest_label, width_of(dc, line.label));
  box.label_width = (widest_label / tab + 1) * tab;
  int natural = 0;
  for (const laid_line& line : box.lines)
    natural = std::max(natural, line.split ? box.label_width + width_of(dc, line.value) : width_of(dc, line.label));
  box.text_width = std::clamp(natural + 4, 280, std::max(280, room));
  int top = top_margin;
  for (laid_line& line : box.lines) {
    line.top = top;
    line.height = line.split ? std::max(height_of(dc, line.label, box.label_width),
                                        height_of(dc, line.value, box.text_width - box.label_width))
                             : height_of(dc, line.label, box.text_width);
    top += line.height;
  }
}

void paint(report& box, HDC dc) {
  const HGDIOBJ old = SelectObject(dc, box.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (const laid_line& line : box.lines) {
    RECT label{margin, line.top, margin + (line.split ? box.label_width : box.text_width), line.top + line.height};
    DrawTextW(dc, line.label.c_str(), static_cast<int>(line.label.size()), &label, text_format);
    if (!line.split) continue;
    RECT value{margin + box.label_width, line.top, margin + box.text_width, line.top + line.height};
    DrawTextW(dc, line.value.c_str(), static_cast<int>(line.value.size()), &value, text_format);
  }
  SelectObject(dc, old);
}

void copy_to_clipboard(const report& box) {
  if (!OpenClipboard(box.window)) return;
  EmptyClipboard();
  const std::size_t bytes = (box.text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = GlobalLock(memory)) {
      std::copy_n(box.text.c_str(), box.text.size() + 1, static_cast<wchar_t*>(target));
      GlobalUnlock(memory);
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

LRESULT CALLBACK box_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* box = reinterpret_cast<report*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!box) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      paint(*box, dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) box->done = true;
      return 0;
    case WM_CLOSE: box->done = true; return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
  }
}

void register_class() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = box_proc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = class_name;
  RegisterClassExW(&type);
  registered = true;
}

}  // namespace

void show_report_box(HWND owner, HFONT font, const std::string& caption, const std::string& text) {
  register_class();
  report box;
  box.font = font;
  box.text = platform::widen(text);
  for (const ui::report_line& line : ui::report_lines(text))
    box.lines.push_back({platform::widen(line.label), platform::widen(line.value), line.split, 0, 0});

  constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  constexpr DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  box.window = CreateWindowExW(ex_style, class_name, platform::widen(caption).c_str(), style, 0, 0, 100, 100, owner,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(box.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  HDC dc = GetDC(box.window);
  const HGDIOBJ old = SelectObject(dc, font);
  lay_out(box, dc, work.right - work.left - 64 - 2 * margin);
  SelectObject(dc, old);
  ReleaseDC(box.window, dc);

  const int text_bottom = box.lines.empty() ? top_margin : box.lines.back().top + box.lines.back().height;
  const int client_width = box.text_width + 2 * margin + 4;  // a little room on the right
  const int client_height = text_bottom + 10 + button_height + 10;
  box.ok = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                           (client_width - button_width) / 2, text_bottom + 10, button_width, button_height, box.window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(box.ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  // Centred over the owner, kept on the screen.
  RECT frame{0, 0, client_width, client_height};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT over = work;
  if (owner) GetWindowRect(owner, &over);
  const int left = std::clamp<int>((over.left + over.right - width) / 2, work.left, std::max<int>(work.left, work.right - width));
  const int top = std::clamp<int>((over.top + over.bottom - height) / 2, work.top, std::max<int>(work.top, work.bottom - height));
  SetWindowPos(box.window, HWND_TOP, left, top, width, height, 0);

  const bool owner_enabled = owner && IsWindowEnabled(owner);
  if (owner_enabled) EnableWindow(owner, FALSE);
  ShowWindow(box.window, SW_SHOW);
  SetFocus(box.ok);
  MSG message{};
  while (!box.done) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (message.message == WM_KEYDOWN && message.wParam == 'C' && (GetKeyState(VK_CONTROL) & 0x8000)) {
      copy_to_clipboard(box);
      continue;
    }
    if (IsDialogMessageW(box.window, &message)) continue;  // Enter, Escape and Space on OK
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (owner_enabled) EnableWindow(owner, TRUE);
  SetWindowLongPtrW(box.window, GWLP_USERDATA, 0);
  DestroyWindow(box.window);
  if (owner) SetActiveWindow(owner);
}

}  // namespace win32_ui
