#pragma once
// Shows the busy cursor over the whole program for as long as it lives: an Open, a sort or an
// export that takes longer than a moment shows a sign of life.

namespace vorlex::ui {

class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace vorlex::ui
