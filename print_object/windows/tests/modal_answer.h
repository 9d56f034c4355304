// Acts on the next modal window of type `Window` as a user would, once it is shown.
#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace quenda::print_object::windows::testing {

template <class Window>
void WhenShown(std::function<void(Window&)> act) {
  QTimer::singleShot(0, qApp, [act] {
    auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
    if (window == nullptr) {
      WhenShown<Window>(act);
      return;
    }
    act(*window);
  });
}

}  // namespace quenda::print_object::windows::testing
