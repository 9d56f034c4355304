#pragma once

#include <utility>

namespace quenda::preview {

// Calls an event handler when one is assigned.
template <class Event, class... Args>
void Raise(const Event& event, Args&&... args) {
  if (event) {
    event(std::forward<Args>(args)...);
  }
}

}  // namespace quenda::preview
