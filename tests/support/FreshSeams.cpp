// The registered seams of FreshSeams.h and the steps that install and remove them all.
#include "FreshSeams.h"

#include <vector>

namespace {

struct Seam {
    rhmtest::SeamStep install;
    rhmtest::SeamStep remove;
};

std::vector<Seam>& Seams()
{
    static std::vector<Seam> seams;
    return seams;
}

} // namespace

bool rhmtest::AddFreshSeam(SeamStep install, SeamStep remove)
{
    Seams().push_back({install, remove});
    return true;
}

void rhmtest::InstallFreshSeams()
{
    for (const Seam& s : Seams()) s.install();
}

void rhmtest::RemoveFreshSeams()
{
    for (auto it = Seams().rbegin(); it != Seams().rend(); ++it) it->remove();
}
