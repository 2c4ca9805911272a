#include "platform/KsmCNumbers.h"

namespace ksm {

CNumbersScope::CNumbersScope() {
    // A copy of the thread's locale with its numbers replaced.
    const locale_t copy = ::duplocale(::uselocale(locale_t(0)));
    if (!copy) return;
    m_numbers = ::newlocale(LC_NUMERIC_MASK, "C", copy);
    if (!m_numbers) {
        ::freelocale(copy);
        return;
    }
    m_previous = ::uselocale(m_numbers);
}

CNumbersScope::~CNumbersScope() {
    if (!m_numbers) return;
    ::uselocale(m_previous);
    ::freelocale(m_numbers);
}

} // namespace ksm
