#pragma once
// The busy cursor while a long operation runs.

namespace ksm {

// Sets the busy cursor for its lifetime (restored also when the work
// throws). Does nothing without a GUI application.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set = false;
};

} // namespace ksm
