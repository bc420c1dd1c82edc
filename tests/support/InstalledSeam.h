// A process-wide seam installed for one scope: the setter is called with the object,
// and with nothing when the scope ends, also when a failed assertion leaves it early.
#pragma once

namespace rhmtest {

template <class Seam>
class InstalledSeam {
public:
    using Setter = void (*)(Seam*);
    InstalledSeam(Setter set, Seam* seam) : m_set(set) { m_set(seam); }
    ~InstalledSeam() { m_set(nullptr); }
    InstalledSeam(const InstalledSeam&) = delete;
    InstalledSeam& operator=(const InstalledSeam&) = delete;

private:
    Setter m_set;
};

} // namespace rhmtest
