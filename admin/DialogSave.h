// The rule of a dialog's Save that writes a record: a record is stored at
// most once, and a stored record ends the dialog. Save runs while the
// user-interface thread may still take events (a question or a message
// shown by the write runs an event loop of its own), so a second Save (a
// double-click, or a Save queued behind the first) or a close can come
// while the first Save is in flight: it waits on the first one's outcome,
// which ends the dialog or tells the operator why not. A Save or a close
// that comes once a record was stored ends the dialog (nothing is stored
// again, nothing is refused).
//
// Threads: the user-interface thread only.
#pragma once

namespace qel {

class CDialogSave {
 public:
  // What a Save or a close does now.
  enum class Step {
    kGo,    // nothing in flight nor stored: save (through Saving) or ask before closing
    kWait,  // a Save is in flight: do nothing, that Save ends the dialog or says why not
    kEnd,   // a record was stored: end the dialog as saved
  };
  Step Now() const;

  // A Save in flight while it lives; Stored() marks its record stored.
  class Saving {
   public:
    explicit Saving(CDialogSave& save);
    ~Saving();
    Saving(const Saving&) = delete;
    Saving& operator=(const Saving&) = delete;
    void Stored();

   private:
    CDialogSave& m_save;
  };

 private:
  bool m_inFlight = false;
  bool m_stored = false;
};

}  // namespace qel
