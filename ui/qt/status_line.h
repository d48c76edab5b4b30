#pragma once
// The status line's text. A text that is not painted at once (the paint
// rules of ui/common) is painted a moment later, so that the last text
// always shows, at the latest when the event loop runs again.
#include <QObject>
#include <QTimer>
#include <string>

class QLabel;

namespace ui::qt {

class status_line : public QObject {
 public:
  explicit status_line(QLabel& label, QObject* parent = nullptr);

  void show(const std::string& text, bool paint_now);
  const std::string& text() const { return text_; }

 private:
  void paint();

  QLabel& label_;
  std::string text_;
  QTimer pending_;
};

}  // namespace ui::qt
